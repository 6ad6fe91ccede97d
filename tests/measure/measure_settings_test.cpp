// Settings files given to Z210_Measure: a file that holds no settings of Z210_Metr.ini is refused
// naming it, the generator values it gives are held to the panel's limits as typed ones are, and a
// saved serial that is not attached is said before the device used.
#include <QFile>
#include <QTemporaryDir>

#include <utility>

#include "default_settings.h"
#include "ini_file.h"
#include "measure_fixture.h"
#include "settings_table.h"

namespace z210test {
namespace {

using z210::settings::KeyName;
using z210::settings::Section;
using z210::settings::SectionName;
using z210::settings::SettingId;

// Adds a temporary folder for the settings files each test writes; QTemporaryDir removes it along
// with the fixture.
class MeasureSettings : public MeasureBench {
protected:
    // Paths are built inside dir_, so every file a test names lands in the temporary folder.
    std::string PathOf(const char* name) const { return dir_.filePath(QString::fromUtf8(name)).toStdString(); }

    // A file of raw bytes.
    std::string WriteBytes(const char* name, const QByteArray& bytes) const {
        // Opening WriteOnly truncates any file of the same name left by an earlier row of the
        // test.
        QFile file(QString::fromStdString(PathOf(name)));
        // A helper that returns a value cannot use ASSERT, so a failed open is only recorded and
        // the path is still returned.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile is closed by its destructor as the function returns, before the caller runs
        // the tool on the path.
        return PathOf(name);
    }

    // A fresh default file with the given keys written over it.
    using Key = std::pair<Section, QString>;
    // Starts from the defaults of the application and device sections, then writes each given key
    // over them, so a row states only what differs.
    std::string WriteSettings(const char* name, const std::vector<std::pair<Key, QString>>& keys) const {
        const auto file = z210::IniFile::Create(QString::fromStdString(PathOf(name)));
        EXPECT_TRUE(file && z210::settings::WriteDefaultAppSettings(file.get()) &&
                    z210::settings::WriteDefaultDeviceSettings(file.get()));
        for (const auto& [key, value] : keys) EXPECT_TRUE(file->WriteString(SectionName(key.first), key.second, value));
        return PathOf(name);
    }

    // A key of the Device section. For keys kept per DAC, index 0 is the one the messages call DAC
    // 1 and index 1 the one they call DAC 2.
    static Key Device(SettingId id, int index = 0) { return {Section::Device, KeyName(id, index)}; }

    QTemporaryDir dir_;
};

TEST_F(MeasureSettings, AFileThatHoldsNoSettingsIsRefusedNamingIt) {
    // Every refusal must name all three sections the tool looks for.
    const std::string sections =
        "(разделов [Приложение. Общие], [Приложение. Обнаружение], [Устройство Z210])";
    const QString settingsText = QStringLiteral("[Устройство Z210]\r\nМетод вычислений=sum\r\n");
    // The text's 16-bit units taken as raw bytes, with FF FE put in front: readable settings text
    // in a form the test expects to be refused like the other rows.
    QByteArray utf16(reinterpret_cast<const char*>(settingsText.utf16()), settingsText.size() * 2);
    utf16.prepend("\xff\xfe");
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"empty.ini", QByteArray()},
        {"binary.ini", QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00\xff\xfe\x00\x01", 13)},
        {"utf16.ini", utf16},
        {"other.ini", QByteArray("[core]\nrepositoryformatversion = 0\n")},
        {"words.txt", QByteArray("Z210_Metr\nУстройство Z210\n")},
    };
    // Rows: an empty file, binary bytes, UTF-16 text, another program's INI and plain words naming
    // the section. Each must be refused with code 2 before any device is listed or opened.
    for (const auto& row : rows) {
        Install({z210sim::DefaultBoard(1)});
        const std::string path = WriteBytes(row.name, row.bytes);
        const Outcome outcome = Run({"--settings", path});
        EXPECT_EQ(outcome.code, 2) << row.name;
        EXPECT_EQ(outcome.err, "Z210_Measure: --settings: в файле '" + path + "' нет настроек Z210_Metr.ini " + sections + "\n");
        EXPECT_EQ(outcome.out, "");
        // The two counts are summed, so neither the serial list nor an open may have happened.
        EXPECT_EQ(z210sim::CallCount("P210_GetSerialList") + z210sim::CallCount("P210_Open"), 0u) << row.name;
    }
    // One key of its own makes a settings file, whatever else it lacks.
    Install({z210sim::DefaultBoard(1)});
    // A file with just one recognised key and no defaults, created by WriteString itself.
    const auto file = z210::IniFile::Create(QString::fromStdString(PathOf("one.ini")));
    ASSERT_TRUE(file->WriteString(SectionName(Section::Device), KeyName(SettingId::ComputationMethod), "sum"));
    const Outcome outcome = Run({"--settings", PathOf("one.ini"), "--channels", "3", "--time", "0.05", "--format", "csv"});
    // Accepted and measured: one key of the Device section is enough.
    EXPECT_EQ(outcome.code, 0) << outcome.err;
}

// Rows: with the generator on and the channel enabled, a level or offset outside -5..5 V is
// refused, naming the DAC and the value. With the generator off the value is not checked, unless
// --dac2 switches the generator on. A --dac1 value replaces the file's, and a 9 V sine amplitude
// is measured.
TEST_F(MeasureSettings, GeneratorValuesOfTheFileAreHeldToThePanelsLimits) {
    const QString on = QStringLiteral("1"), off = QStringLiteral("0");
    const struct {
        const char* what;
        std::vector<std::pair<Key, QString>> keys;
        std::vector<std::string> options;
        std::string problem;  // empty: measured
    } rows[] = {
        {"a constant of 7 V",
         {{Device(SettingId::DacEnabled), on}, {Device(SettingId::DacChannel, 0), on},
          {Device(SettingId::DacSignalType, 0), off}, {Device(SettingId::DacConstantAmplitude, 0), "7"}},
         {},
         "ЦАП 1: уровень 7 В вне пределов -5..5 В"},
        {"a sine offset of 1e308 V",
         {{Device(SettingId::DacEnabled), on}, {Device(SettingId::DacChannel, 1), on},
          {Device(SettingId::DacSignalType, 1), on}, {Device(SettingId::DacSineOffset, 1), "1e308"}},
         {},
         "ЦАП 2: смещение 1e+308 В вне пределов -5..5 В"},
        {"a constant of -5.5 V played because --dac2 switches the generator on",
         {{Device(SettingId::DacEnabled), off}, {Device(SettingId::DacChannel, 0), on},
          {Device(SettingId::DacSignalType, 0), off}, {Device(SettingId::DacConstantAmplitude, 0), "-5.5"}},
         {"--dac2", "const:1"},
         "ЦАП 1: уровень -5.5 В вне пределов -5..5 В"},
        {"a constant of 7 V with the generator off",
         {{Device(SettingId::DacEnabled), off}, {Device(SettingId::DacChannel, 0), on},
          {Device(SettingId::DacSignalType, 0), off}, {Device(SettingId::DacConstantAmplitude, 0), "7"}},
         {},
         ""},
        {"a constant of 7 V replaced by --dac1",
         {{Device(SettingId::DacEnabled), on}, {Device(SettingId::DacChannel, 0), on},
          {Device(SettingId::DacSignalType, 0), off}, {Device(SettingId::DacConstantAmplitude, 0), "7"}},
         {"--dac1", "const:1"},
         ""},
        {"a sine amplitude of 9 V, held by the frequency field's rule as the window holds it",
         {{Device(SettingId::DacEnabled), on}, {Device(SettingId::DacChannel, 0), on},
          {Device(SettingId::DacSignalType, 0), on}, {Device(SettingId::DacSineAmplitude, 0), "9"}},
         {},
         ""},
    };
    for (const auto& row : rows) {
        // The board is installed again before each row, and dac.ini is rewritten with that row's
        // keys.
        Install({z210sim::DefaultBoard(1)}, 1.0);
        const std::string path = WriteSettings("dac.ini", row.keys);
        std::vector<std::string> args{"--settings", path, "--mode", "se", "--channels", "3", "--time", "0.05",
                                      "--format", "csv"};
        // The row's own options come after the fixed ones.
        args.insert(args.end(), row.options.begin(), row.options.end());
        const Outcome outcome = Run(args);
        if (row.problem.empty()) {
            EXPECT_EQ(outcome.code, 0) << row.what << ": " << outcome.err;
            EXPECT_EQ(CsvRows(outcome.out).size(), 1u) << row.what;
        } else {
            // A refused value exits with code 2, names the settings file and the problem, and
            // stops before P210_Open.
            EXPECT_EQ(outcome.code, 2) << row.what;
            EXPECT_EQ(outcome.err, "Z210_Measure: --settings: '" + path + "': " + row.problem + "\n") << row.what;
            EXPECT_EQ(z210sim::CallCount("P210_Open"), 0u) << row.what;
        }
    }
}

// A bench of two devices; devices[0] and devices[1] are told apart by their serials.
TEST_F(MeasureSettings, ASavedSerialThatIsNotAttachedIsSaidBeforeTheDeviceUsed) {
    const z210sim::BenchSetup bench = z210sim::DefaultBench();
    const std::string board = bench.devices[0].serial, module = bench.devices[1].serial;
    // An unattached saved serial only brings a message on stderr; the run still exits 0 and
    // measures with devices[0]. A saved serial of devices[1] brings no message, and --device
    // leaves the file's serial unused.
    const struct {
        std::string saved;
        std::vector<std::string> options;
        std::string err;
    } rows[] = {
        {"99999999",
         {},
         "Z210_Measure: устройства 99999999 из настроек нет среди подключённых, измерение устройством P-210 " + board +
             "\n"},
        {module, {}, ""},
        {"99999999", {"--device", "1"}, ""},  // the command line names the device: the file's serial is not asked for
    };
    for (const auto& row : rows) {
        Install(bench.devices);
        const std::string path =
            WriteSettings("serial.ini", {{{Section::Discovery, KeyName(SettingId::Serial)}, QString::fromStdString(row.saved)}});
        std::vector<std::string> args{"--settings", path, "--mode", "se", "--channels", "3", "--time", "0.05", "--format", "csv"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        const Outcome outcome = Run(args);
        // Every row measures; only the stderr text differs.
        EXPECT_EQ(outcome.code, 0) << row.saved << ": " << outcome.err;
        EXPECT_EQ(outcome.err, row.err);
    }
}

}  // namespace
}  // namespace z210test
