// Z210_Measure's readings a user can trust and keep, on simulated benches: an input beyond its
// range, a dead input among live ones, the columns that say when, on what and how a record was
// made, the DAC at its own resolution, acquisition times the records cannot hold, -h and -V.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "decimal_text.h"
#include "measure_fixture.h"
#include "measure_options.h"

namespace z210test {
namespace {

using Kind = z210sim::SignalTerm::Kind;

// Each input is a list of signal terms; a DC level is one Constant term whose other three fields
// are left at zero.
z210sim::InputSource Dc(double volts) { return {{{Kind::Constant, volts, 0, 0, 0}}}; }
// A sine riding on a DC level: the Constant term carries the offset, the Sine term the amplitude
// and the frequency in Hz.
z210sim::InputSource Sine(double offset, double amplitude, double hz) {
    return {{{Kind::Constant, offset, 0, 0, 0}, {Kind::Sine, amplitude, hz, 0, 0}}};
}

// Adds nothing to MeasureBench; it only names the group these tests run under.
class MeasureReading : public MeasureBench {};

// Expected per channel: 12 V on the 10 V range reads 10000 mV and -3 V on the 2 V range reads
// -2000 mV, both clipped to the range and marked overload. The 0.5 V offset plus a 0.3 V sine
// peaks at 0.8 V, over its 0.5 V range, so it is an overload whose DC number is not pinned. 0.3 V
// on 0.5 V is ok at 300 mV.
TEST_F(MeasureReading, AnInputBeyondItsRangeIsAnOverloadWithItsNumberStillLogged) {
    z210sim::DeviceModel board = z210sim::DefaultBoard(1);
    // Resetting every input first leaves each input other than the four set below empty.
    board.inputs = {};
    board.inputs[0] = Dc(12.0);
    board.inputs[1] = Sine(0.5, 0.3, 700.0);
    board.inputs[2] = Dc(-3.0);
    board.inputs[3] = Dc(0.3);
    Install({board});
    // Both computation methods must give the same statuses and clipped values below.
    for (const std::string method : {"sum", "fft"}) {
        const Outcome outcome = Run({"--mode", "se", "--channels", "1-4", "--range", "1=10", "--range", "2=0.5", "--range",
                                     "3=2", "--range", "4=0.5", "--type", "dc", "--method", method, "--time", "0.2",
                                     "--format", "csv"});
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        const std::vector<CsvRow> rows = CsvRows(outcome.out);
        ASSERT_EQ(rows.size(), 4u) << outcome.out;
        const struct {
            const char* status;
            std::optional<double> dcMv;
        } expected[] = {{"overload", 10000.0}, {"overload", std::nullopt}, {"overload", -2000.0}, {"ok", 300.0}};
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].status, expected[i].status) << method << " channel " << rows[i].channel;
            // An overload still carries its DC number, so the log keeps it.
            ASSERT_TRUE(rows[i].dcMv) << method << ": the number is still given";
            // Only the inputs whose value is fixed by clipping or by a plain level are checked to
            // 0.1 mV.
            if (expected[i].dcMv) {
                EXPECT_NEAR(*rows[i].dcMv, *expected[i].dcMv, 0.1) << method << " channel " << rows[i].channel;
            }
        }
    }
}

TEST_F(MeasureReading, ADeadInputAmongLiveOnesGetsItsStatusAndTheRunGoesOn) {
    // Inputs 1 and 2 of the default bench are the DAC loopbacks, at 0 V with the generator off; of
    // the others only every fourth (4, 8, ..., 32) carries a sine, the rest a DC level in noise.
    Install({z210sim::DefaultBoard(1)});
    // 32 channels times 2 records give the 64 lines asserted below.
    const Outcome outcome = Run({"--channels", "1-32", "--mode", "se", "--type", "ac", "--method", "fft", "--time", "0.2",
                                 "--records", "2", "--format", "csv"});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::vector<CsvRow> rows = CsvRows(outcome.out);
    ASSERT_EQ(rows.size(), 64u);
    for (const CsvRow& row : rows) {
        // Only channels 4, 8, ..., 32 carry a tone; every other channel, the two loopbacks
        // included, must read no-signal.
        const bool dead = row.channel % 4 != 0;
        EXPECT_EQ(row.status, dead ? "no-signal" : "ok") << "record " << row.record << " channel " << row.channel;
        // A no-signal line leaves the AC and frequency columns empty, and a live one fills both.
        EXPECT_EQ(row.acMv.has_value(), !dead) << row.channel;
        EXPECT_EQ(row.khz.has_value(), !dead) << row.channel;
    }
}

TEST_F(MeasureReading, EachLineSaysWhenOnWhatAndHowItsRecordWasMade) {
    const z210sim::DeviceModel board = z210sim::DefaultBoard(1);
    Install({board});
    // The wall-clock times taken around the run bound the utc column of every line.
    const auto before = std::chrono::system_clock::now();
    // 800 kHz asked of 8 channels: the divider of the 2 MHz reference gives 666.7 kHz.
    const Outcome outcome = Run({"--mode", "se", "--channels", "3-10", "--rate", "800", "--type", "dc", "--method", "fft",
                                 "--time", "0.3", "--records", "2", "--format", "csv"});
    const auto after = std::chrono::system_clock::now();
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const std::vector<CsvRow> rows = CsvRows(outcome.out);
    ASSERT_EQ(rows.size(), 16u);
    // The 666.667 kHz aggregate split over 8 channels gives about 83.333 kHz per channel frame.
    const double frameKhz = 2000.0 / 3.0 / 8.0;
    for (const CsvRow& row : rows) {
        EXPECT_EQ(row.serial, board.serial);
        EXPECT_NEAR(row.frameKhz, frameKhz, 1e-9);
        // 0.3 s at 83333 Hz is about 25000 samples; 16384 would last only 0.197 s, so the count is
        // 32768.
        EXPECT_EQ(row.n, 32768u) << "the first power of two lasting 0.3 s at " << frameKhz << " kHz";
        // The utc text has a fixed width, e.g. 2024-06-01T12:34:56.789Z, so the string comparisons
        // below order it as time.
        EXPECT_EQ(row.utc.size(), 24u) << row.utc;
        EXPECT_GE(row.utc, z210::UtcText(before));
        EXPECT_LE(row.utc, z210::UtcText(after));
    }
    EXPECT_GT(rows[8].seconds, rows[0].seconds) << "the second record ends later";
    EXPECT_GE(rows[8].utc, rows[0].utc);
}

TEST_F(MeasureReading, TheDacPlaysTheVoltageGivenAtItsOwnResolution) {
    // Input 1 is wired to DAC 1: 1.23456 V, not the panel's 1.235 V (2.7 DAC codes off).
    Install({z210sim::DefaultBoard(1)}, 1.0);
    const Outcome outcome = Run({"--mode", "se", "--channels", "1", "--range", "2", "--type", "dc", "--time", "0.1",
                                 "--dac1", "const:1.23456", "--dac-rate", "100", "--format", "csv"});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const std::vector<CsvRow> rows = CsvRows(outcome.out);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0].dcMv);
    // The 0.1 mV tolerance is narrower than one DAC code, so the panel's rounded 1.235 V, 0.44 mV
    // away, would fail it.
    EXPECT_NEAR(*rows[0].dcMv, 1234.56, 0.1) << "within one DAC code (1/6 mV)";
}

TEST_F(MeasureReading, AnAcquisitionTimeTheRecordsCannotHoldIsRefusedNamingTheLimit) {
    const struct {
        std::vector<std::string> args;
        std::string line;
    } rows[] = {
        // One channel at 500 kHz: the spectrum method's 4194304 words last 8.39 s.
        {{"--channels", "3", "--method", "fft", "--time", "100"},
         "Z210_Measure: --time: запись 100 с длиннее наибольшей, 8.38861 с (каналов: 1, кадр 500 кГц)\n"},
        {{"--channels", "3", "--method", "sum", "--time", "0.00001"},
         "Z210_Measure: --time: в записи 1e-05 с отсчётов на канал 5, нужно не меньше 64 (время от 0.000128 с; "
         "каналов: 1, кадр 500 кГц)\n"},
        {{"--channels", "3-10", "--method", "fft", "--time", "0.0001"},
         "Z210_Measure: --time: в записи 0.0001 с отсчётов на канал 8, нужно не меньше 64 (время от 0.001024 с; "
         "каналов: 8, кадр 62.5 кГц)\n"},
    };
    // Each refused run must end with code 2, print only the named limit, write nothing and never
    // start the streams. The limits follow from the frame: 64 samples at 500 kHz need 0.000128 s,
    // 64 at 62.5 kHz need 0.001024 s, and 4194304 samples at 500 kHz last 8.38861 s.
    for (const auto& row : rows) {
        Install({z210sim::DefaultBoard(1)});
        std::vector<std::string> args{"--mode", "se", "--format", "csv"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.code, 2) << row.line;
        EXPECT_EQ(outcome.err, row.line);
        EXPECT_EQ(outcome.out, "") << "nothing written";
        EXPECT_EQ(z210sim::CallCount("Z210_StreamsStart"), 0u) << row.line;
    }
    // The longest record itself is measured.
    Install({z210sim::DefaultBoard(1)});
    // 0.001024 s at the 62.5 kHz frame of 8 channels is exactly the 64-sample bound from the last
    // row, and it must be accepted.
    const Outcome longest = Run({"--mode", "se", "--channels", "3-10", "--method", "sum", "--time", "0.001024",
                                 "--format", "csv"});
    EXPECT_EQ(longest.code, 0) << longest.err;
}

TEST_F(MeasureReading, HelpAndVersionPrintAndEndWithoutADevice) {
    Install({z210sim::DefaultBoard(1)});
    const struct {
        const char* option;
        std::string out;
    } rows[] = {{"-h", std::string(z210::measure::UsageText())},
                {"--help", std::string(z210::measure::UsageText())},
                {"-V", "Z210_Measure 1.0.0\n"},
                {"--version", "Z210_Measure 1.0.0\n"}};
    for (const auto& row : rows) {
        // Each option is given alone with a board installed; it must print to stdout, exit 0 and
        // leave stderr empty.
        const Outcome outcome = Run({row.option});
        EXPECT_EQ(outcome.code, 0) << row.option;
        EXPECT_EQ(outcome.out, row.out) << row.option;
        EXPECT_EQ(outcome.err, "");
    }
    // The device list is never asked for, so help and version end before any device is touched.
    EXPECT_EQ(z210sim::CallCount("P210_GetDevRecordsList"), 0u);
}

}  // namespace
}  // namespace z210test
