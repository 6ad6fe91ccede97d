// Z210_Metr.ini: the default file, the readers' fallbacks, and the default writer on existing
// files, through the real settings-file object in a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <initializer_list>
#include <set>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "default_settings.h"
#include "dialog_recorder.h"
#include "dialogs.h"
#include "ini_test_support.h"
#include "settings_table.h"
#include "settings_path.h"
#include "settings_reader.h"
#include "settings_writer.h"

namespace {

using z210test::Cp1251;
using z210test::FromCp1251;
using z210test::ReadAll;
using z210test::U;
using z210test::WriteAll;

// The default file, line by line, spelled out here from the documented tables.
std::vector<QString> DefaultFileLines() {
    // This order is the order the file must have, since the test compares line by line. The time
    // key is spelled with a Latin M and a Latin c, and the window keys pad Top and Left with
    // spaces, so the same words typed with Cyrillic letters or single spaces make a different key.
    std::vector<QString> lines = {
        U("[Приложение. Общие]"),
        U("Сохранение настроек=0"),
        U("Top    основной панели=-1"),
        U("Left   основной панели=-1"),
        U("Источник загрузки корректировочных коэфф.=0"),
        U("[Приложение. Обнаружение]"),
        U("Серийный номер модуля="),
        U("[Устройство Z210]"),
        U("АЦП. Метод расчёта измеряемых величин=fft"),
        U("АЦП. Тип амплитуды=rms"),
        U("АЦП. Mаксимальное время сбора данных, c=1"),
        U("АЦП. Управление вводом данных=1"),
        U("АЦП. Частота работы, кГц=500"),
        U("АЦП. Управление режимом подключения каналов=1"),
        U("АЦП. Значение аппаратного усреднения отсчётов=0"),
        U("АЦП. Групповое управление каналами=1"),
    };
    // Appends the channel number and the value to the key, so n = 3 with "1" gives "АЦП.
    // Управление каналом 3=1".
    const auto add = [&lines](const char* key, int n, const QString& value) {
        lines.push_back(U(key) + QString::number(n) + QLatin1Char('=') + value);
    };
    // Channels 1 to 16 start enabled and 17 to 32 disabled.
    for (int n = 1; n <= 32; ++n) add("АЦП. Управление каналом ", n, n <= 16 ? U("1") : U("0"));
    lines.push_back(U("АЦП. Групповое управление входным диапазоном=0"));
    for (int n = 1; n <= 32; ++n) add("АЦП. Управление входным диапазоном канала ", n, U("0"));
    lines.push_back(U("АЦП. Групповое управление типом измеряемого параметра=2"));
    for (int n = 1; n <= 32; ++n) add("АЦП. Управление типом измеряемого параметра для канала ", n, U("2"));
    // The range labels are four characters wide, so the smaller ranges carry a leading space and
    // their keys hold two spaces after "Диапазон". Six ranges with a DC, AC and FR precision each
    // give 18 lines.
    for (const char* range : {"10.0", " 5.0", " 2.0", " 1.0", " 0.5", " 0.2"}) {
        lines.push_back(U("АЦП. Диапазон ") + U(range) + U(" В. DC precision=2"));
        lines.push_back(U("АЦП. Диапазон ") + U(range) + U(" В. AC precision=2"));
        lines.push_back(U("АЦП. Диапазон ") + U(range) + U(" В. FR precision=5"));
    }
    lines.push_back(U("ЦАП. Управление выводом данных=0"));
    lines.push_back(U("ЦАП. Частота работы, кГц=1000"));
    // Two DAC channels with six keys each.
    for (int n = 1; n <= 2; ++n) {
        const QString c = QString::number(n);
        lines.push_back(U("ЦАП. Управление каналом ") + c + U("=0"));
        lines.push_back(U("ЦАП. Тип сигнала для канала ") + c + U("=0"));
        lines.push_back(U("ЦАП. Амплитуда постоянного сигнала для канала ") + c + U(", В=1"));
        lines.push_back(U("ЦАП. Амплитуда синусоидального сигнала для канала ") + c + U(", В=1"));
        lines.push_back(U("ЦАП. Частота синусоидального сигнала для канала ") + c + U(", кГц=1"));
        lines.push_back(U("ЦАП. Смещение синусоидального сигнала для канала ") + c + U(", В=0"));
    }
    return lines;
}

// Each test gets its own temporary folder, so no file carries over between tests. recorder_ is
// declared before dialogs_, so the recorder exists when the reference to its list is bound.
// Dialogs() returns a copy of what has been recorded so far.
class Settings : public ::testing::Test {
protected:
    QString Path() const { return dir_.filePath(QStringLiteral("Z210_Metr.ini")); }
    std::vector<z210::DialogRequest> Dialogs() const { return dialogs_; }

    QTemporaryDir dir_;
    z210test::DialogRecorder recorder_;
    std::vector<z210::DialogRequest>& dialogs_ = recorder_.dialogs;
};

// The file is decoded from Windows-1251 and split on line feeds with empty parts dropped. The line
// count and then each line must match, and a successful creation must raise no dialog.
TEST_F(Settings, DefaultFileHoldsEveryKeyInOrderInWindows1251) {
    std::unique_ptr<z210::IniFile> file;
    ASSERT_TRUE(z210::settings::CreateDefaultIniFile(file, Path()));
    ASSERT_TRUE(file);
    EXPECT_TRUE(Dialogs().empty());
    const QByteArray bytes = ReadAll(Path());
    const QStringList lines = FromCp1251(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const std::vector<QString> expected = DefaultFileLines();
    ASSERT_EQ(static_cast<size_t>(lines.size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[static_cast<qsizetype>(i)].toStdString(), expected[i].toStdString()) << "line " << i + 1;
    // Encoding the decoded text again must give the same bytes, so nothing in the file falls
    // outside the code page.
    EXPECT_EQ(Cp1251(FromCp1251(bytes)), bytes);
    EXPECT_TRUE(bytes.startsWith("[\xCF\xF0\xE8\xEB\xEE\xE6\xE5\xED\xE8\xE5. "));  // "[Приложение. " in Windows-1251
    EXPECT_FALSE(bytes.contains("\xD0\x9F"));                                     // and not in UTF-8
    // Prints the first twelve expected lines to standard output and checks nothing.
    for (size_t i = 0; i < 12; ++i) std::printf("%s\n", expected[i].toStdString().c_str());
}

// An empty file yields the readers' fallbacks, which differ from the default file. The method is
// "sum" against "fft", the time 0.75 s against 1, the ADC off against on, channel 32 enabled
// against disabled, and the calibration source 1 against 0.
TEST_F(Settings, ReadersGiveTheFallbacksOfAnEmptyFileAndTheValuesOfTheDefaultOne) {
    WriteAll(Path(), "");
    auto empty = z210::IniFile::Create(Path());
    const auto fallback = z210::settings::ReadDeviceSettings(*empty);
    EXPECT_EQ(fallback.computationMethodText, U("sum"));
    EXPECT_EQ(fallback.maxAcquisitionTime, 0.75);
    EXPECT_FALSE(fallback.adcEnabled);
    EXPECT_EQ(fallback.channelEnabled[31], true);
    EXPECT_EQ(fallback.channelParameterType[0], 2);
    EXPECT_EQ(fallback.dacFrequencyKhz, 1000);
    EXPECT_EQ(z210::settings::ReadAppSettings(*empty).calibrationSource, 1);
    EXPECT_EQ(z210::settings::ReadAppSettings(*empty).serial, QString());

    std::unique_ptr<z210::IniFile> file;
    ASSERT_TRUE(z210::settings::CreateDefaultIniFile(file, Path()));
    const auto defaults = z210::settings::ReadDeviceSettings(*file);
    EXPECT_EQ(defaults.computationMethodText, U("fft"));
    EXPECT_EQ(defaults.maxAcquisitionTime, 1.0);
    EXPECT_TRUE(defaults.adcEnabled);
    EXPECT_TRUE(defaults.channelEnabled[15]);
    EXPECT_FALSE(defaults.channelEnabled[16]);
    EXPECT_EQ(defaults.adcFrequencyKhz, 500);
    EXPECT_EQ(z210::settings::ReadAppSettings(*file).calibrationSource, 0);
    // Precision indices follow the file's range order, from 10.0 V at 0 to 0.2 V at 5. A precision
    // of 2 gives the format "0.00" and 5 gives "0.00000".
    const auto precision = z210::settings::ReadRangePrecision(*file);
    EXPECT_EQ(precision.FrPrecision[5], 5);
    EXPECT_EQ(precision.DcFormat[0], U("0.00"));
    EXPECT_EQ(precision.FrFormat[3], U("0.00000"));
}

// ForEachKey visits every table row with each of its indices, and row.field points into a
// SettingsValues. The visitor compares values only when both pointers have the same type and
// counts any other pairing as a mismatch. So DefaultSettingsValues must equal what a freshly
// written file reads back, key by key.
TEST_F(Settings, TheDefaultValuesAreWhatAFreshFileReadsAs) {
    std::unique_ptr<z210::IniFile> file;
    ASSERT_TRUE(z210::settings::CreateDefaultIniFile(file, Path()));
    z210::settings::SettingsValues read;
    read.app = z210::settings::ReadAppSettings(*file);
    read.device = z210::settings::ReadDeviceSettings(*file);
    z210::settings::SettingsValues defaults = z210::settings::DefaultSettingsValues();
    z210::settings::ForEachKey([&](const z210::settings::SettingRow& row, int index) {
        const bool same = std::visit(
            [](auto* a, auto* b) {
                if constexpr (std::is_same_v<decltype(a), decltype(b)>)
                    return *a == *b;
                else
                    return false;
            },
            row.field(read, index), row.field(defaults, index));
        EXPECT_TRUE(same) << z210::settings::KeyName(row, index).toStdString();
    });
    // The method enum is derived from its text, with "fft" giving Fft.
    EXPECT_EQ(defaults.device.computationMethod, z210::ComputationMethod::Fft);
    EXPECT_EQ(defaults.device.amplitudeType, read.device.amplitudeType);
}

// The time key is written here with Cyrillic letters, so it is not the table's key and the reader
// falls back to 0.75. Writing through KeyName hits the table's key, and 2.5 comes back.
TEST_F(Settings, TheLatinLettersOfTheTimeKeyAndThePrecisionLimits) {
    const QString device = U("Устройство Z210");
    WriteAll(Path(), Cp1251(U("[Устройство Z210]\n"
                              "АЦП. Максимальное время сбора данных, с=2.5\n"  // Cyrillic М and с
                              "АЦП. Диапазон 10.0 В. DC precision=25\n"
                              "АЦП. Диапазон  5.0 В. AC precision=-1\n"
                              "АЦП. Диапазон  0.2 В. FR precision=0\n"
                              "АЦП. Значение аппаратного усреднения отсчётов=500\n"
                              "АЦП. Управление входным диапазоном канала 3=9\n")));
    auto file = z210::IniFile::Create(Path());
    EXPECT_EQ(z210::settings::ReadDeviceSettings(*file).maxAcquisitionTime, 0.75);
    ASSERT_TRUE(file->WriteFloat(device, z210::settings::KeyName(z210::settings::SettingId::MaxAcquisitionTime), 2.5));
    EXPECT_EQ(z210::settings::ReadDeviceSettings(*file).maxAcquisitionTime, 2.5);

    // The precisions show the limits: 25 and -1 both read as 10, and 0 stays 0 with the format
    // "0.". Index 0 of AC has no key in the file and falls back to 2.
    const auto precision = z210::settings::ReadRangePrecision(*file);
    EXPECT_EQ(precision.DcPrecision[0], 10);
    EXPECT_EQ(precision.DcFormat[0], U("0.0000000000"));
    EXPECT_EQ(precision.AcPrecision[1], 10);
    EXPECT_EQ(precision.FrPrecision[5], 0);
    EXPECT_EQ(precision.FrFormat[5], U("0."));
    EXPECT_EQ(precision.AcPrecision[0], 2);  // missing: its fallback

    const auto values = z210::settings::ReadDeviceSettings(*file);
    // Averaging 500 and range 9 for channel 3 are not in their lists, so both read as 0.
    EXPECT_EQ(values.averaging, 0);        // out of the list's range: fallback
    EXPECT_EQ(values.channelRange[2], 0);  // no such range: fallback
}

TEST_F(Settings, DefaultsWrittenIntoAnExistingFileKeepItsOtherKeys) {
    // The existing file holds a section of its own, an unknown key in the device section and an
    // amplitude type of "amp", all with CRLF endings. Writing the defaults over it resets the
    // known key to "rms". The foreign section and key remain, and the foreign section stays first
    // in the bytes.
    WriteAll(Path(), Cp1251(U("[Мой раздел]\r\nзаметка=не трогать\r\n[Устройство Z210]\r\n"
                              "АЦП. Тип амплитуды=amp\r\nсвой ключ=5\r\n")));
    std::unique_ptr<z210::IniFile> file;
    ASSERT_TRUE(z210::settings::CreateDefaultIniFile(file, Path()));
    EXPECT_EQ(file->ReadString(U("Мой раздел"), U("заметка"), QString()), U("не трогать"));
    EXPECT_EQ(file->ReadInteger(U("Устройство Z210"), U("свой ключ"), 0), 5);
    EXPECT_EQ(z210::settings::ReadDeviceSettings(*file).amplitudeTypeText, U("rms"));
    const QByteArray bytes = ReadAll(Path());
    EXPECT_TRUE(bytes.startsWith(Cp1251(U("[Мой раздел]\r\nзаметка=не трогать\r\n"))));
    // Equal counts mean every line feed still has its carriage return.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));  // the file keeps its CRLF endings
}

TEST_F(Settings, CreateDefaultIniFileReportsEachFailure) {
    // file starts out holding a file. An empty name fails, empties it and records one dialog, and
    // a path into a folder that does not exist fails with a second. Both are information dialogs
    // with OK, told apart only by their text.
    std::unique_ptr<z210::IniFile> file = z210::IniFile::Create(Path());
    EXPECT_FALSE(z210::settings::CreateDefaultIniFile(file, QString()));
    EXPECT_FALSE(file);
    const QString unwritable = dir_.filePath(QStringLiteral("missing/Z210_Metr.ini"));
    EXPECT_FALSE(z210::settings::CreateDefaultIniFile(file, unwritable));
    ASSERT_EQ(Dialogs().size(), 2u);
    for (const auto& dialog : Dialogs()) {
        EXPECT_EQ(dialog.caption, U("ОШИБКА CreateDefaultIniFile()!"));
        EXPECT_EQ(dialog.kind, z210::DialogKind::Information);
        EXPECT_EQ(dialog.buttons, unsigned{z210::kButtonOk});
    }
    EXPECT_EQ(Dialogs()[0].text, U("Неправильное название файла штатных настроек!"));
    EXPECT_EQ(Dialogs()[1].text, U("Не могу создать файл обычных настроек для приложения!"));
    // A null file makes both default writers return false.
    EXPECT_FALSE(z210::settings::WriteDefaultAppSettings(nullptr));
    EXPECT_FALSE(z210::settings::WriteDefaultDeviceSettings(nullptr));
}

// The name of the program's folder, and the path of the marker file under the same prefix that
// marks an installation.
const z210::settings::InstallLayout kLayout{QStringLiteral("bin"), QStringLiteral("share/applications/z.desktop")};

// A program folder that exists and can be written keeps the file beside the program. For a folder
// that does not exist, the path comes from XDG_CONFIG_HOME plus Z210_Metr. Leave only computes the
// path, while the default call also creates the folder. The variable's earlier value is saved,
// with a null array meaning unset, and restored at the end.
TEST_F(Settings, TheFileLivesBesideTheProgramOrInTheUsersConfiguration) {
    EXPECT_EQ(z210::settings::SettingsFilePath(dir_.path(), kLayout), dir_.path() + U("/Z210_Metr.ini"));
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    const QString notThere = dir_.filePath(QStringLiteral("not/there"));
    const QString expected = dir_.filePath(QStringLiteral("config/Z210_Metr/Z210_Metr.ini"));
    EXPECT_EQ(z210::settings::SettingsFilePath(notThere, kLayout, z210::settings::FolderCreation::Leave), expected);
    EXPECT_FALSE(QDir(dir_.filePath(QStringLiteral("config"))).exists());  // --help creates nothing
    const QString fallback = z210::settings::SettingsFilePath(notThere, kLayout);
    EXPECT_EQ(fallback, expected);
    EXPECT_TRUE(QDir(dir_.filePath(QStringLiteral("config/Z210_Metr"))).exists());
    // An installed program (PREFIX/bin beside PREFIX/share/applications/z.desktop) uses the per-user
    // file even where a file stands beside it and its folder can be written (root's case).
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("usr/bin"))));
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("usr/share/applications"))));
    QFile beside(dir_.filePath(QStringLiteral("usr/bin/Z210_Metr.ini")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    const QString bin = dir_.filePath(QStringLiteral("usr/bin"));
    // Without the marker, usr is not an install prefix, so the existing file beside the program
    // wins.
    EXPECT_EQ(z210::settings::SettingsFilePath(bin, kLayout), bin + U("/Z210_Metr.ini"));  // no marker yet
    QFile marker(dir_.filePath(QStringLiteral("usr/share/applications/z.desktop")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // With the marker the program counts as installed, and the per-user file wins even though one
    // stands beside the program.
    EXPECT_EQ(z210::settings::SettingsFilePath(bin, kLayout), expected);
    qunsetenv("XDG_CONFIG_HOME");
    // When the variable is unset or set to a relative path, it is ignored and the home folder's
    // .config is used, as the XDG base directory rules require.
    EXPECT_EQ(z210::settings::UserSettingsFilePath(), QDir::homePath() + U("/.config/Z210_Metr/Z210_Metr.ini"));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(z210::settings::UserSettingsFilePath(), QDir::homePath() + U("/.config/Z210_Metr/Z210_Metr.ini"));
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

// Not installed, a file beside the program is used whenever it exists (a read-only one too); the
// per-user folder only when there is none and the program's folder cannot be written. Installed,
// always the per-user folder.
TEST(SettingsLocation, TheFileBesideTheProgramWinsWheneverItExistsUnlessInstalled) {
    using z210::settings::SettingsLocation;
    struct Case {
        bool installed;
        bool fileExists;
        bool folderWritable;
        SettingsLocation expected;
    };
    // All eight combinations of the three inputs are listed, so the table fixes the choice for
    // every input.
    const Case cases[] = {
        {false, true, true, SettingsLocation::BesideProgram},
        {false, true, false, SettingsLocation::BesideProgram},
        {false, false, true, SettingsLocation::BesideProgram},
        {false, false, false, SettingsLocation::UserFolder},
        {true, true, true, SettingsLocation::UserFolder},
        {true, true, false, SettingsLocation::UserFolder},
        {true, false, true, SettingsLocation::UserFolder},
        {true, false, false, SettingsLocation::UserFolder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(z210::settings::ChooseSettingsLocation(c.installed, c.fileExists, c.folderWritable), c.expected)
            << "installed " << c.installed << ", file " << c.fileExists << ", folder writable " << c.folderWritable;
}

// Installed means: the program's folder is PREFIX/bin and PREFIX holds the marker file. A build
// tree, a portable folder, a marker that is a folder or a program folder of another name are not.
TEST(SettingsLocation, AnInstalledProgramIsToldByItsPrefix) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const z210::settings::InstallLayout layout{QStringLiteral("bin"), QStringLiteral("share/applications/z.desktop")};
    // Makes a folder, or an empty file together with its parent folders, and reports whether that
    // worked.
    const auto make = [&dir](const char* path, bool file) {
        const QString full = dir.filePath(QString::fromUtf8(path));
        if (!file) return QDir().mkpath(full);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        return f.open(QIODevice::WriteOnly);
    };
    // usr has bin and the marker file. opt/z has bin but no marker. build has the marker beside a
    // folder named app. odd has the marker as a folder. other has the marker beside sbin. portable
    // has neither.
    for (const auto& [path, file] : std::initializer_list<std::pair<const char*, bool>>{
             {"usr/bin", false}, {"usr/share/applications/z.desktop", true}, {"opt/z/bin", false},
             {"build/app", false}, {"build/share/applications/z.desktop", true}, {"portable", false},
             {"odd/bin", false}, {"odd/share/applications/z.desktop", false}, {"other/sbin", false},
             {"other/share/applications/z.desktop", true}})
        ASSERT_TRUE(make(path, file)) << path;
    struct Case {
        const char* folder;
        bool installed;
    };
    // A trailing slash and a ".." step must both resolve to usr/bin, while every other folder
    // fails one part of the rule.
    const Case cases[] = {
        {"usr/bin", true},     {"usr/bin/", true},   {"opt/z/bin", false}, {"build/app", false},
        {"portable", false},   {"odd/bin", false},   {"other/sbin", false}, {"usr/share/../bin", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(z210::settings::RunsInstalled(dir.filePath(QString::fromUtf8(c.folder)), layout), c.installed) << c.folder;
    // An empty folder name, or one given as the absolute "/bin", never counts as installed.
    EXPECT_FALSE(z210::settings::RunsInstalled(dir.filePath(QStringLiteral("usr/bin")), {QString(), layout.marker}));
    EXPECT_FALSE(z210::settings::RunsInstalled(dir.filePath(QStringLiteral("usr/bin")), {QStringLiteral("/bin"), layout.marker}));
}

// Saving and reading walk the same table: every value a save writes comes back as it was, keys
// that a save never writes keep the file's value, and keys saved only while their control is
// enabled stay as stored when the condition says no.
TEST_F(Settings, ASaveReadsBackAndLeavesTheKeysItDoesNotWrite) {
    using namespace z210::settings;
    std::unique_ptr<z210::IniFile> file;
    ASSERT_TRUE(CreateDefaultIniFile(file, Path()));
    SettingsValues changed;
    // The fields in order are autoSave, windowTop, windowLeft, calibrationSource and serial, as
    // the checks below read them. Calibration source 7 is not saved, so 0 comes back.
    changed.app = {true, 120, 340, 7, U("22113064")};
    DeviceSettings& d = changed.device;
    d.computationMethodText = U("sum");  // never saved
    d.adcEnabled = false;
    d.adcFrequencyKhz = 333.3;
    d.inputConnection = 0;
    d.averaging = 7;
    d.allChannels = false;
    // Channel n is enabled when n is divisible by 3, its range cycles through 0 to 5 and its
    // parameter type through 0 to 2, so each value appears on several channels.
    for (int n = 0; n < kAdcChannelCount; ++n) {
        const size_t i = static_cast<size_t>(n);
        d.channelEnabled[i] = n % 3 == 0;
        d.channelRange[i] = n % 6;
        d.channelParameterType[i] = n % 3;
    }
    // The value -1 for the group keys must survive the save unchanged.
    d.groupRange = -1;
    d.groupParameterType = -1;
    d.dcPrecision.fill(7);  // never saved
    d.dacEnabled = true;
    // In order: enabled, signal type, constant amplitude, sine amplitude, sine frequency and sine
    // offset, as read back below.
    d.dac[0] = {true, 1, -2.5, 3.25, 12.5, 0.125};
    d.dac[1] = {true, 0, 4.0, 0.5, 0.75, -1.0};

    // The condition treats only the second DAC channel, index 1, as disabled, so its keys are
    // skipped and the default file's values for it stay.
    const auto enabledExceptDac2 = [](const SettingRow& row, int index) {
        return !(row.indexing == Indexing::DacChannel && index == 1);
    };
    // All three sections are written in one edit. The && stops at the first section that fails,
    // and the lambda then returns false.
    ASSERT_TRUE(file->Edit([&](z210::IniEdit& edit) {
        return WriteSettings(edit, Section::App, changed, enabledExceptDac2) &&
               WriteSettings(edit, Section::Discovery, changed, enabledExceptDac2) &&
               WriteSettings(edit, Section::Device, changed, enabledExceptDac2);
    }));

    SettingsValues read;
    // Each section reads into the same SettingsValues, filling its own part.
    for (Section section : {Section::App, Section::Discovery, Section::Device}) ReadSection(*file, section, read);
    EXPECT_EQ(read.app.autoSave, true);
    EXPECT_EQ(read.app.windowTop, 120);
    EXPECT_EQ(read.app.windowLeft, 340);
    EXPECT_EQ(read.app.calibrationSource, 0);  // never saved: the default file's 0
    EXPECT_EQ(read.app.serial, U("22113064"));
    const DeviceSettings& r = read.device;
    // The text was changed only in memory, so the file's "fft" reads back, and dcPrecision
    // likewise comes back as 2 rather than 7.
    EXPECT_EQ(r.computationMethodText, U("fft"));
    EXPECT_EQ(r.computationMethod, z210::ComputationMethod::Fft);
    EXPECT_EQ(r.dcPrecision[0], 2);
    EXPECT_FALSE(r.adcEnabled);
    EXPECT_EQ(r.adcFrequencyKhz, 333.3);
    EXPECT_EQ(r.inputConnection, 0);
    EXPECT_EQ(r.averaging, 7);
    EXPECT_FALSE(r.allChannels);
    EXPECT_EQ(r.channelEnabled, d.channelEnabled);
    EXPECT_EQ(r.channelRange, d.channelRange);
    EXPECT_EQ(r.channelParameterType, d.channelParameterType);
    EXPECT_EQ(r.groupRange, -1);
    EXPECT_EQ(r.groupParameterType, -1);
    EXPECT_TRUE(r.dacEnabled);
    EXPECT_EQ(r.dac[0].enabled, true);
    EXPECT_EQ(r.dac[0].signalType, 1);
    EXPECT_EQ(r.dac[0].constantAmplitude, -2.5);
    EXPECT_EQ(r.dac[0].sineAmplitude, 3.25);
    EXPECT_EQ(r.dac[0].sineFrequencyKhz, 12.5);
    EXPECT_EQ(r.dac[0].sineOffset, 0.125);
    EXPECT_FALSE(r.dac[1].enabled);  // not enabled: the default file's values stay
    EXPECT_EQ(r.dac[1].constantAmplitude, 1.0);
    EXPECT_EQ(r.dac[1].sineOffset, 0.0);
}

// Every key of the table has a name of its own, so no two values can share a line of the file.
TEST_F(Settings, EveryKeyOfTheTableIsNamedOnce) {
    using namespace z210::settings;
    std::set<std::pair<int, QString>> seen;
    // The default file has 146 lines, 3 of them section headers, so 145 keys are expected once the
    // two save-only keys are added.
    size_t keys = 0;
    ForEachKey([&](const SettingRow& row, int index) {
        ++keys;
        // Names are compared case-folded within their section, so two keys that differ only in
        // letter case also count as a repeat.
        EXPECT_TRUE(seen.emplace(static_cast<int>(row.section), KeyName(row, index).toCaseFolded()).second)
            << KeyName(row, index).toStdString();
    });
    // The default file's lines less its three section lines, and the log keys that only a save writes.
    EXPECT_EQ(keys, DefaultFileLines().size() - 3 + 2);
}

}  // namespace
