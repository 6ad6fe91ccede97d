// The bench configuration file.
#include <gtest/gtest.h>

#include "sim_config.h"

namespace z210test {
namespace {

using z210sim::BenchSetup;
using z210sim::ParseBenchConfig;

// Indices in keys are one-based and become zero-based fields: [board 2] with boards = 2 is
// devices[1], adc_cal3 is adcCoef[2], input5, input6 and input7 are inputs[4], [5] and [6], and
// dac2 is dacChannel 1.
TEST(BenchConfig, ReadsDevicesInputsAndFaults) {
    // The line starting with ';' is a comment, and the parse still succeeds only if it is skipped.
    const std::string text = R"(
; two boards, no module
[bench]
speed = 0
boards = 2
modules = 0

[board 2]
serial = ABC-7
name = X7
dac = no
firmware = 2.7
adc_cal3 = -2500 1.004
input5 = 0.5 + sine 1.5 1000 90 + noise 0.002
input6 = dac2
input7 = counter 12
[fault recv]
operation = Z210_Recv
device = ABC-7
call = 3
action = short
words = 12
)";
    BenchSetup bench;
    // An empty string means success, and any other result is the error message.
    ASSERT_EQ(ParseBenchConfig(text, bench), "");
    EXPECT_EQ(bench.speed, 0.0);
    ASSERT_EQ(bench.devices.size(), 2u);
    const auto& board = bench.devices[1];
    EXPECT_EQ(board.serial, "ABC-7");
    EXPECT_EQ(z210sim::DeviceName(board), "X7");
    // devices[0] has no name key and is reported as "P210".
    EXPECT_EQ(z210sim::DeviceName(bench.devices[0]), "P210");
    EXPECT_FALSE(board.hasDac);
    EXPECT_EQ(board.firmware.major, 2);
    EXPECT_EQ(board.firmware.minor, 7);
    EXPECT_EQ(board.adcCoef[2].Offset, -2500);
    EXPECT_EQ(board.adcCoef[2].Scale, 1.004);
    // The '+' signs split input5 into three terms: a constant 0.5, a sine and a noise term. In
    // "sine 1.5 1000 90" the numbers are volts, then hertz, then degrees of phase.
    ASSERT_EQ(board.inputs[4].terms.size(), 3u);
    EXPECT_EQ(board.inputs[4].terms[1].frequencyHz, 1000);
    EXPECT_EQ(board.inputs[4].terms[1].phaseDeg, 90);
    EXPECT_EQ(board.inputs[5].terms[0].dacChannel, 1);
    ASSERT_EQ(board.inputs[6].terms.size(), 1u);
    EXPECT_EQ(board.inputs[6].terms[0].kind, z210sim::SignalTerm::Kind::Counter);
    EXPECT_EQ(board.inputs[6].terms[0].value, 12);
    ASSERT_EQ(bench.faults.size(), 1u);
    EXPECT_EQ(bench.faults[0].action, z210sim::FaultRule::Action::Short);
    EXPECT_EQ(bench.faults[0].words, 12u);
    EXPECT_EQ(bench.faults[0].call, 3u);
}

// Parsing into a bench that already holds devices replaces them, so the second call leaves an
// empty list rather than keeping the two defaults.
TEST(BenchConfig, NoKeysGiveTheDefaultBenchAndZeroCountsAnEmptyOne) {
    BenchSetup bench;
    ASSERT_EQ(ParseBenchConfig("", bench), "");
    ASSERT_EQ(bench.devices.size(), 2u);
    EXPECT_EQ(bench.devices[0].kind, z210sim::DeviceKind::P210);
    EXPECT_EQ(bench.devices[1].kind, z210sim::DeviceKind::U210);
    ASSERT_EQ(ParseBenchConfig("[bench]\nboards = 0\nmodules = 0\n", bench), "");
    EXPECT_TRUE(bench.devices.empty());
}

// Every value sits on an edge of its range. 64 boards plus 64 modules make 128 devices, with the
// boards first, so [module 64] is the last device. A bare "counter" starts at code 0.
TEST(BenchConfig, TheEdgesOfEveryBoundAreAccepted) {
    BenchSetup bench;
    ASSERT_EQ(ParseBenchConfig("[bench]\nboards = 64\nmodules = 64\nspeed = 1000\n"
                               "adc_buffer_words = 268435456\ndac_fifo_words = 1024\n"
                               "[module 64]\ninput1 = -1000 + sine 1000 1 + noise 1000\n"
                               "input2 = counter 5999999\ninput3 = counter\n",
                               bench),
              "");
    EXPECT_EQ(bench.devices.size(), 128u);
    EXPECT_EQ(bench.devices.back().kind, z210sim::DeviceKind::U210);
    EXPECT_EQ(bench.speed, 1000);
    // 1 << 28 is 268435456, the largest ADC buffer accepted.
    EXPECT_EQ(bench.adcBufferWords, 1u << 28);
    EXPECT_EQ(bench.dacFifoWords, 1024u);
    ASSERT_EQ(bench.devices.back().inputs[0].terms.size(), 3u);
    EXPECT_EQ(bench.devices.back().inputs[1].terms.at(0).value, 5999999);
    EXPECT_EQ(bench.devices.back().inputs[2].terms.at(0).value, 0);
    // The lower edges: speed 0.001, and 1024 buffer words.
    ASSERT_EQ(ParseBenchConfig("[bench]\nspeed = 0.001\nboards = 0\nadc_buffer_words = 1024\n", bench), "");
    EXPECT_EQ(bench.speed, 0.001);
    EXPECT_EQ(bench.adcBufferWords, 1024u);
}

TEST(BenchConfig, ErrorsNameTheLineAndLeaveTheBenchAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"[bench]\nspeed = fast\n", "line 2: expected a number"},
        {"[bench]\ncolour = red\n", "line 2: unknown key 'colour'"},
        {"speed = 1\n", "line 1: expected 'key = value' inside a section"},
        {"[board 3]\nserial = x\n", "line 1: [board 3]: there are 1 boards"},
        {"[board 1]\ninput3 = square 1\n", "line 2: unknown signal term"},
        {"[board 1]\nfirmware = 1\n", "line 2: expected a firmware version"},
        {"[board 1]\nadc_cal7 = 1 1\n", "line 2: unknown key 'adc_cal7'"},
        {"[fault x]\naction = explode\n", "line 2: action is fail, short or vanish"},
        {"[fault x]\ncall = 1\n", "line 1: [fault x] names no operation"},
        {"[module 1]\nserial = 21040517\n", "serial 21040517 is used twice"},
        {"[elsewhere]\n", "line 1: unknown section"},
        {"[bench]\nboards = 1000000\n", "line 2: boards must be from 0 to 64, found 1000000"},
        {"[bench]\nmodules = 65\n", "line 2: modules must be from 0 to 64, found 65"},
        {"[bench]\nboards = -1\n", "line 2: boards must be from 0 to 64, found -1"},
        {"[bench]\nadc_buffer_words = 4294967295\n", "line 2: adc_buffer_words must be from 1024 to 268435456"},
        {"[bench]\ndac_fifo_words = 1023\n", "line 2: dac_fifo_words must be from 1024 to 268435456"},
        {"[bench]\nspeed = 1e300\n", "line 2: speed must be 0 (unpaced) or from 0.001 to 1000, found 1e300"},
        {"[bench]\nspeed = 0.0009\n", "line 2: speed must be 0 (unpaced) or from 0.001 to 1000"},
        {"[bench]\nspeed = -1\n", "line 2: speed must be 0 (unpaced) or from 0.001 to 1000"},
        {"[board 1]\ninput3 = 1e308 + 1e308\n", "line 2: volts must be from -1000 to 1000, found 1e308"},
        {"[board 1]\ninput3 = sine -1001 50\n", "line 2: volts must be from -1000 to 1000, found -1001"},
        {"[board 1]\ninput3 = noise 2e3\n", "line 2: volts must be from -1000 to 1000, found 2e3"},
        {"[board 1]\ninput3 = counter 6000000\n", "line 2: a counter's first code must be from 0 to 5999999"},
        {"[board 1]\ninput3 = counter -1\n", "line 2: a counter's first code must be from 0 to 5999999"},
        {"[board 1]\ninput3 = counter 1 2\n", "line 2: unknown signal term"},
        {"[board 1]\ninput3 = 0.5 + counter\n", "line 2: a counter input carries no other term"},
    };
    // Each case gets a fresh bench whose speed is preset to 3. A failed parse must leave that
    // value in place, so nothing is written before the whole text is accepted.
    for (const auto& [text, expected] : cases) {
        BenchSetup bench;
        bench.speed = 3;
        const std::string error = ParseBenchConfig(text, bench);
        // find is used rather than equality, so a message may carry more text around the expected
        // part.
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
        EXPECT_EQ(bench.speed, 3) << text;
    }
}

}  // namespace
}  // namespace z210test
