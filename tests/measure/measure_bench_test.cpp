// Z210_Measure against simulated benches: the truth of a noise-free bench by both methods, the
// generator looped back, a settings file saved by the window, command lines refused before any
// device is touched, and a failing receive.
#include <QTemporaryDir>

#include <cmath>
#include <map>

#include "default_settings.h"
#include "device_handle.h"
#include "ini_file.h"
#include "measure_fixture.h"
#include "settings_reader.h"
#include "settings_writer.h"

namespace z210test {
namespace {

using Kind = z210sim::SignalTerm::Kind;
using Action = z210sim::FaultRule::Action;

// The accuracy of a noise-free bench.
constexpr double kDcToleranceMv = 0.01;
// AC readings are checked relative to the true RMS: for 1.5/sqrt(2) V, about 1060.66 mV, the
// allowance is about 0.106 mV.
constexpr double kAcRelative = 1e-4;
constexpr double kFrequencyRelative = 1e-5;

// A DC input is a single constant term. A sine input is a constant offset plus a sine term given
// by peak amplitude, Hz and phase in degrees.
z210sim::InputSource Dc(double volts) { return {{{Kind::Constant, volts, 0, 0, 0}}}; }
z210sim::InputSource Sine(double offset, double amplitude, double hz, double phaseDeg) {
    return {{{Kind::Constant, offset, 0, 0, 0}, {Kind::Sine, amplitude, hz, phaseDeg, 0}}};
}

// What one channel should read: dc in volts, AC as RMS volts, and hz where a frequency is
// expected.
struct Truth {
    int channel;  // 1-based
    const char* type;
    double rangeVolts;
    double dc, acRms, hz;
};

// 80 kHz over 8 channels: frames of 10 kHz; the spectrum's 8192 bins are 10000 / 8192 Hz wide.
const Truth kTruth[] = {
    {1, "dc", 10, 1.2345, 0, 0},
    {2, "dc", 1, -0.4321, 0, 0},
    {3, "ac", 2, 0, 1.5 / std::sqrt(2.0), 300 * 10000.0 / 8192},
    {4, "ac", 1, 0, 0.8 / std::sqrt(2.0), 1234.567},
    {5, "acdc", 1, 0.3, 0.5 / std::sqrt(2.0), 0},
    {6, "acdc", 5, -2.5, 2.0 / std::sqrt(2.0), 0},
    {7, "dc", 5, 4.5, 0, 0},
    {8, "ac", 0.2, 0, 0.12 / std::sqrt(2.0), 149.9},
};

// The default board with its factory calibration errors, its inputs the clean signals above.
z210sim::DeviceModel CleanBoard() {
    // Every input is cleared first, so only inputs 1 to 8 carry signals, and kTruth row i
    // describes input i + 1. Input 3's 300 × 10000 / 8192 Hz lies exactly on a spectrum bin.
    z210sim::DeviceModel board = z210sim::DefaultBoard(1);
    board.inputs = {};
    board.inputs[0] = Dc(1.2345);
    board.inputs[1] = Dc(-0.4321);
    board.inputs[2] = Sine(0, 1.5, 300 * 10000.0 / 8192, 30);
    board.inputs[3] = Sine(0, 0.8, 1234.567, 0);
    board.inputs[4] = Sine(0.3, 0.5, 777.7, 45);
    board.inputs[5] = Sine(-2.5, 2.0, 2000.4, 10);
    board.inputs[6] = Dc(4.5);
    board.inputs[7] = Sine(0, 0.12, 149.9, 80);
    return board;
}

class Measure : public MeasureBench {};

TEST_F(Measure, ANoiseFreeBenchReadsItsTruthByBothMethodsInCsv) {
    Install({CleanBoard()});
    // The same command line is run once per method, so the two methods are checked against one
    // truth table.
    for (const std::string method : {"sum", "fft"}) {
        std::vector<std::string> args{"--mode", "se", "--channels", "1-8", "--rate", "80", "--time", "0.75",
                                      "--records", "2", "--format", "csv", "--method", method, "--type", "dc"};
        for (const Truth& t : kTruth) {
            const std::string channel = std::to_string(t.channel) + "=";
            // Ranges under 1 V get one decimal (0.2); the others none (10, 1, 2, 5).
            args.insert(args.end(), {"--range", channel + z210::FormatDecimal(t.rangeVolts, t.rangeVolts < 1 ? 1 : 0)});
            // The leading --type dc covers the dc channels, so only ac and acdc channels get their
            // own --type.
            if (std::string(t.type) != "dc") args.insert(args.end(), {"--type", channel + t.type});
        }
        const Outcome outcome = Run(args);
        ASSERT_EQ(outcome.code, 0) << method << ": " << outcome.err;
        EXPECT_EQ(outcome.err, "");
        const std::vector<CsvRow> rows = CsvRows(outcome.out);
        // 2 records of 8 channels: row i is channel i % 8 of record i / 8 + 1.
        ASSERT_EQ(rows.size(), 2 * std::size(kTruth)) << outcome.out;
        for (size_t i = 0; i < rows.size(); ++i) {
            const CsvRow& row = rows[i];
            const Truth& t = kTruth[i % std::size(kTruth)];
            const std::string what = method + " record " + std::to_string(row.record) + " channel " + std::to_string(t.channel);
            EXPECT_EQ(row.record, i / std::size(kTruth) + 1) << what;
            EXPECT_EQ(row.channel, t.channel) << what;
            EXPECT_EQ(row.type, t.type) << what;
            EXPECT_EQ(row.rangeVolts, t.rangeVolts) << what;
            const std::string type = t.type;
            // A DC value is present unless the type is ac, and an AC value unless it is dc. A
            // frequency is present only for ac by fft, so acdc rows carry none.
            ASSERT_EQ(row.dcMv.has_value(), type != "ac") << what;
            ASSERT_EQ(row.acMv.has_value(), type != "dc") << what;
            ASSERT_EQ(row.khz.has_value(), type == "ac" && method == "fft") << what;
            if (row.dcMv) {
                // DC has a fixed allowance of 0.01 mV.
                EXPECT_NEAR(*row.dcMv, t.dc * 1000, kDcToleranceMv) << what;
            }
            if (row.acMv) {
                EXPECT_NEAR(*row.acMv, t.acRms * 1000, t.acRms * 1000 * kAcRelative) << what;
            }
            if (row.khz) {
                EXPECT_NEAR(*row.khz, t.hz / 1000, t.hz / 1000 * kFrequencyRelative) << what;
            }
        }
    }
}

TEST_F(Measure, TheGeneratorsSineComesBackOnInputOne) {
    // Input 1 is wired to DAC 1. Paced, so the generator feeds the device as it would a real one.
    Install({z210sim::DefaultBoard(1)}, 1.0);
    // At a paced speed the generator's output feeds input 1 as the device converts. The reading
    // must be 1000 mV within 1 mV, at 1 kHz within 1e-5 kHz.
    const Outcome outcome = Run({"--mode", "se", "--channels", "1", "--type", "ac", "--method", "fft", "--time", "0.2",
                                 "--dac1", "sine:1,1", "--dac-rate", "100", "--records", "2", "--format", "csv"});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const std::vector<CsvRow> rows = CsvRows(outcome.out);
    ASSERT_EQ(rows.size(), 2u) << outcome.out;
    for (const CsvRow& row : rows) {
        // 1 V entered as RMS (the default amplitude type), 1 kHz.
        ASSERT_TRUE(row.acMv && row.khz);
        EXPECT_NEAR(*row.acMv, 1000.0, 1.0) << outcome.out;
        EXPECT_NEAR(*row.khz, 1.0, 1e-5) << outcome.out;
    }
}

TEST_F(Measure, ASettingsFileSavedByTheWindowGivesItsSetUp) {
    const z210sim::BenchSetup bench = z210sim::DefaultBench();
    const std::string module = bench.devices[1].serial;
    Install(bench.devices, 1.0);

    // The window's save of a set-up, over a default file; the keys a save leaves alone by hand.
    z210::settings::SettingsValues values = z210::settings::DefaultSettingsValues();
    // The set-up names the module (devices[1]) by its serial, not a board.
    values.app.serial = QString::fromStdString(module);
    z210::settings::DeviceSettings& d = values.device;
    d.inputConnection = 0;
    d.allChannels = false;
    d.channelEnabled = {};
    d.groupRange = d.groupParameterType = -1;
    // Channels 2, 5 and 20 with range and type indices. The rows below show range 1, 3 and 4 as 5,
    // 1 and 0.5 V, and type 0, 2 and 1 as dc, acdc and ac.
    for (const auto& [channel, range, type] : {std::tuple{2, 1, 0}, std::tuple{5, 3, 2}, std::tuple{20, 4, 1}}) {
        d.channelEnabled[channel - 1] = true;
        d.channelRange[channel - 1] = range;
        d.channelParameterType[channel - 1] = type;
    }
    d.averaging = 3;
    d.adcFrequencyKhz = 250;
    d.dacEnabled = true;
    d.dacFrequencyKhz = 500;
    d.dac[1].enabled = true;
    // DAC 2 outputs a constant 1.25 V, which row 0 reads back on input 2.
    d.dac[1].constantAmplitude = 1.25;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Z210_Metr.ini"));
    // The file starts as the default settings, then the save writes every row over them, because
    // the filter accepts every row.
    const auto file = z210::IniFile::Create(path);
    ASSERT_TRUE(z210::settings::WriteDefaultAppSettings(file.get()));
    ASSERT_TRUE(z210::settings::WriteDefaultDeviceSettings(file.get()));
    ASSERT_TRUE(file->Edit([&](z210::IniEdit& edit) {
        const auto always = [](const z210::settings::SettingRow&, int) { return true; };
        return z210::settings::SaveAppSettings(edit, values, always) && z210::settings::SaveDeviceSettings(edit, values, always);
    }));
    const QString section = z210::settings::SectionName(z210::settings::Section::Device);
    // Keys the save leaves alone are set by hand: method sum (so no frequency in row 2), amplitude
    // type and maximum acquisition time.
    ASSERT_TRUE(file->WriteString(section, z210::settings::KeyName(z210::settings::SettingId::ComputationMethod), "sum"));
    ASSERT_TRUE(file->WriteString(section, z210::settings::KeyName(z210::settings::SettingId::AmplitudeType), "amp"));
    ASSERT_TRUE(file->WriteFloat(section, z210::settings::KeyName(z210::settings::SettingId::MaxAcquisitionTime), 0.1));

    // The module keeps its session after the program (its close fails), so what the program
    // programmed can be read back.
    z210sim::AddFault({"Z210_Close", "", 0, Action::Fail, Z210_ERR_INJECTED, 0});
    z210sim::AddFault({"Z210_Free", "", 0, Action::Fail, Z210_ERR_INJECTED, 0});
    const Outcome outcome = Run({"--settings", path.toStdString(), "--format", "csv"});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const std::optional<z210sim::AdcSetup> programmed = z210sim::ProgrammedAdc(module);
    ASSERT_TRUE(programmed);
    // One entry per checked channel, holding its 0-based input and range index, in channel order.
    const std::vector<z210sim::LogicalEntry> table{{1, 0, 1, 4}, {4, 0, 3, 4}, {19, 0, 4, 4}};
    EXPECT_EQ(programmed->table, table);
    EXPECT_EQ(programmed->divider, 8u);  // 2 MHz / 250 kHz
    const std::vector<CsvRow> rows = CsvRows(outcome.out);
    ASSERT_EQ(rows.size(), 3u) << outcome.out;
    EXPECT_EQ(rows[0].channel, 2);
    EXPECT_EQ(rows[0].type, "dc");
    EXPECT_EQ(rows[0].rangeVolts, 5);
    ASSERT_TRUE(rows[0].dcMv);
    EXPECT_NEAR(*rows[0].dcMv, 1250.0, 1.0);  // DAC 2 looped back to input 2
    EXPECT_EQ(rows[1].channel, 5);
    EXPECT_EQ(rows[1].type, "acdc");
    EXPECT_EQ(rows[1].rangeVolts, 1);
    EXPECT_EQ(rows[2].channel, 20);
    EXPECT_EQ(rows[2].type, "ac");
    EXPECT_EQ(rows[2].rangeVolts, 0.5);
    EXPECT_FALSE(rows[2].khz) << "the sum method gives no frequency";
}

TEST_F(Measure, TheListNumbersTheDevicesAsTheClockUtilityDoesWithTheirFirmware) {
    // Boards first, then modules; a hidden board is not attached as far as the list knows.
    z210sim::BenchSetup bench = z210sim::BenchOf(3, 1);
    bench.devices[1].hidden = true;
    bench.devices[3].firmware = {2, 0, 7};
    Install(bench.devices);
    const Outcome outcome = Run({"--list"});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "1  P-210  " + bench.devices[0].serial + "  1.5\n2  P-210  " + bench.devices[2].serial +
                               "  1.5\n3  U-210  " + bench.devices[3].serial + "  2.0.7\n");
    // With no device, the program still exits 0: nothing goes to standard output and one message
    // goes to standard error.
    Install({});
    const Outcome none = Run({"--list"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "Не найдено ни одного устройства типа Z210!!!\n");
}

// Each row must end with exit code 2, exactly one error line and no output, and without a call to
// list or open a board. The bench is installed again before each row.
TEST_F(Measure, ABadCommandLineIsRefusedBeforeAnyDeviceIsTouched) {
    const struct {
        std::vector<std::string> args;
        std::string line;
    } rows[] = {
        {{"--rate", "fast"}, "Z210_Measure: --rate: 'fast' - ожидается частота в кГц больше 0\n"},
        {{"--mode", "diff", "--channels", "20"}, "Z210_Measure: --channels: канала 20 нет в режиме diff (каналы 1..16)\n"},
        {{"--settings", "/nonexistent/Z210_Metr.ini"},
         "Z210_Measure: --settings: не могу прочитать файл '/nonexistent/Z210_Metr.ini'\n"},
        {{"--output", "/nonexistent/out.csv"},
         "Z210_Measure: --output: не могу создать файл '/nonexistent/out.csv' (No such file or directory)\n"},
    };
    for (const auto& row : rows) {
        Install({z210sim::DefaultBoard(1)});
        const Outcome outcome = Run(row.args);
        EXPECT_EQ(outcome.code, 2) << row.line;
        EXPECT_EQ(outcome.err, row.line);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(z210sim::CallCount("P210_GetSerialList") + z210sim::CallCount("P210_Open"), 0u) << row.line;
    }
    // A device the list does not hold: the list is read, nothing is opened.
    Install({z210sim::DefaultBoard(1)});
    // Device 2 among one found: the list may be read to check the number, but nothing is opened.
    const Outcome outcome = Run({"--device", "2"});
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.err, "Z210_Measure: --device: нет устройства '2' среди 1 найденных (список: --list)\n");
    EXPECT_EQ(z210sim::CallCount("P210_Open"), 0u);
}

TEST_F(Measure, AFailingReceiveIsReportedWithTheLibrarysTextAndTheDeviceIsClosed) {
    const z210sim::DeviceModel board = CleanBoard();
    Install({board});
    // Receiving fails on this board. The message must end with the library's text and code after
    // the program's own text.
    z210sim::AddFault({"Z210_Recv", board.serial, 1, Action::Fail, Z210_ERR_INJECTED, 0});
    // Close calls are counted before the run, so the later check counts only the program's own
    // closes.
    const uint32_t closes = z210sim::CallCount("Z210_Close");
    const Outcome outcome = Run({"--mode", "se", "--channels", "1-8", "--records", "0", "--format", "csv"});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err,
              "Z210_Measure: измерение: Не могу получить данные с модуля! - Z210_Recv: Сбой устройства (-14)\n");
    EXPECT_TRUE(CsvRows(outcome.out).empty()) << outcome.out;
    // Closed: the program closed it, and it opens again.
    EXPECT_GT(z210sim::CallCount("Z210_Close"), closes);
    // A fresh handle opening the same serial shows the device was actually released.
    const auto handle = z210::DeviceHandle::Create();
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->OpenBoard(board.serial.c_str()), Z210_OK);
}

TEST_F(Measure, AGeneratorThatFailsBeforeItsPreloadEndsTheRunInsteadOfLeavingItWaiting) {
    const z210sim::DeviceModel board = z210sim::DefaultBoard(1);
    Install({board});
    // The generator fails while it is being set up. The run must end with exit 1 and the
    // generator's message, with no records, rather than wait for data that never comes.
    z210sim::AddFault({"Z210_SetDacCoef", board.serial, 1, Action::Fail, Z210_ERR_INJECTED, 0});
    const Outcome outcome = Run({"--dac1", "const:1", "--records", "0", "--format", "csv"});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err, "Z210_Measure: генератор: Не могу установить корр.коэф. ЦАП для канала 0 ! - "
                           "Z210_SetDacCoef: Сбой устройства (-14)\n");
    EXPECT_TRUE(CsvRows(outcome.out).empty()) << outcome.out;
}

TEST_F(Measure, AFailingReceiveLeavesTheStreamsStoppedEvenWhenTheDeviceCannotBeClosed) {
    // Paced by a clock that stands still: the device converts only when the test moves it.
    const auto clock = std::make_shared<z210sim::ManualClock>();
    z210sim::UseClock(clock);
    const z210sim::DeviceModel board = CleanBoard();
    Install({board}, 1.0);
    z210sim::AddFault({"Z210_Recv", board.serial, 1, Action::Fail, Z210_ERR_INJECTED, 0});
    z210sim::AddFault({"Z210_Close", "", 0, Action::Fail, Z210_ERR_INJECTED, 0});
    z210sim::AddFault({"Z210_Free", "", 0, Action::Fail, Z210_ERR_INJECTED, 0});
    const Outcome outcome = Run({"--mode", "se", "--channels", "1", "--format", "csv"});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find("Не могу получить данные с модуля!"), std::string::npos) << outcome.err;
    EXPECT_GE(z210sim::CallCount("Z210_Close"), 1u);
    // The session is still open as the program left it: a second of device time converts nothing.
    clock->AdvanceSeconds(1.0);
    EXPECT_EQ(z210sim::Counters(board.serial).adcWords, 0u);
}

}  // namespace
}  // namespace z210test
