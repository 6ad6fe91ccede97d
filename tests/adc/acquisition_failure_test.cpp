// Every failure of a run, injected into the simulated board: the run reports its text once, the
// stop sequence leaves the streams disabled and stopped (they were running before the run), and
// the next run on the device works.
#include <cmath>

#include "acquisition_fixture.h"
#include "adc/run/acquisition_texts.h"

namespace z210test {
namespace {

using z210::ComputationMethod;
using Action = z210sim::FaultRule::Action;

// Two DC inputs; the sum method at 10 kHz for 0.3 s: records of 6000 words received in three
// blocks of 2000, then drained.
z210sim::DeviceModel Board() {
    z210sim::DeviceModel board = z210sim::DefaultBoard(1);
    board.inputs = {};
    board.inputs[0].terms = {{z210sim::SignalTerm::Kind::Constant, 0.75, 0, 0, 0}};
    board.inputs[1].terms = {{z210sim::SignalTerm::Kind::Constant, -0.5, 0, 0, 0}};
    return board;
}

class AcquisitionFailures : public AcquisitionBench {
protected:
    void SetUp() override { Install(Board()); }

    z210::AcquisitionSetup TwoChannels(ComputationMethod method = ComputationMethod::Sum, double time = 0.3) {
        z210::AcquisitionSetup setup = MakeSetup({{0, z210::kParameterDc}, {1, z210::kParameterDc}}, method, time);
        setup.adcCoefs = FactoryPairs();
        setup.setDacRate = true;  // the DAC box checked without a DAC channel: only the rate is set
        return setup;
    }

    // A clean run: two records, both inputs right.
    void ExpectWorkingRun(const std::string& what) {
        const RecordingView view = Run(TwoChannels(), 2);
        EXPECT_TRUE(view.errors.empty()) << what;
        ASSERT_EQ(view.records.size(), 2u) << what;
        EXPECT_NEAR(view.records[1][0].dc, 0.75, 10e-6) << what;
        EXPECT_NEAR(view.records[1][1].dc, -0.5, 10e-6) << what;
        ExpectStreamsDisabledAndStopped(what + ", next run");
    }
};

struct FailureCase {
    const char* operation;
    uint32_t call;  // the n-th call of the run fails
    Action action;
    uint32_t words;     // a short receive's count
    int32_t code;       // what a failing call returns
    std::string text;   // empty: the failure is not checked and the run goes on
    size_t records;     // records shown before the run ended
    bool stopped;       // the stop sequence stopped the streams
};

constexpr int32_t kFails = Z210_ERR_INJECTED;

// Calls per run: StreamsDisable 1 at the start, 2 and 3 per record, 4 in the stop sequence;
// StreamsStop 1 at the start, 2 before the set-up, 3 in the stop sequence; StreamsEnable 1 in
// the set-up, 2 after the first record; Recv 1 to 3 per record, 4 and 5 drain it.
const FailureCase kFailures[] = {
    {"Z210_StreamsDisable", 1, Action::Fail, 0, kFails, z210::kCannotDisableStreamsText, 0, true},
    {"Z210_StreamsStop", 1, Action::Fail, 0, kFails, z210::kCannotStopAcquisitionText, 0, true},
    {"Z210_StreamsStop", 2, Action::Fail, 0, kFails, z210::kCannotStopStreamsText, 0, true},
    {"Z210_SetLChannelCount", 1, Action::Fail, 0, kFails, z210::kCannotSetLChannelCountText, 0, true},
    {"Z210_SetLChannel", 2, Action::Fail, 0, kFails, "", 2, true},
    {"Z210_SetAdcFreq", 1, Action::Fail, 0, kFails, z210::kCannotSetAdcFreqText, 0, true},
    {"Z210_SetAdcCoef", 1, Action::Fail, 0, kFails, "Не могу установить корр.коэф. АЦП для диапазона 0 !", 0, true},
    {"Z210_SetAdcCoef", 6, Action::Fail, 0, kFails, "Не могу установить корр.коэф. АЦП для диапазона 5 !", 0, true},
    {"Z210_GetAdcFreq", 1, Action::Fail, 0, kFails, z210::kCannotGetAdcFreqText, 0, true},
    {"Z210_SetOutFreq", 1, Action::Fail, 0, kFails, z210::kCannotSetOutFreqText, 0, true},
    {"Z210_Configure", 1, Action::Fail, 0, kFails, z210::kCannotConfigureText, 0, true},
    {"Z210_StreamsEnable", 1, Action::Fail, 0, kFails, z210::kCannotEnableStreamsText, 0, true},
    {"Z210_StreamsStart", 1, Action::Fail, 0, kFails, z210::kCannotStartStreamsText, 0, true},
    {"Z210_Recv", 1, Action::Fail, 0, kFails, z210::kCannotReceiveText, 0, true},
    {"Z210_Recv", 2, Action::Short, 0, 0, z210::kNothingReceivedText, 0, true},
    {"Z210_Recv", 3, Action::Short, 1500, 0, z210::kWrongCountReceivedText, 0, true},
    {"Z210_StreamsDisable", 2, Action::Fail, 0, kFails, z210::kCannotDisableAdcStreamText, 0, true},
    {"Z210_ProcessAdcData", 1, Action::Fail, 0, kFails, z210::kCannotProcessDataText, 0, true},
    {"Z210_GetLChannelCount", 1, Action::Fail, 0, kFails, z210::kCannotGetLChannelCountText, 0, true},
    // Success without the count: the table read back is not the one the run set.
    {"Z210_GetLChannelCount", 1, Action::Fail, 0, Z210_OK, z210::kLChannelCountChangedText, 0, true},
    {"Z210_Recv", 4, Action::Fail, 0, kFails, z210::kCannotFlushText, 0, true},
    {"Z210_StreamsEnable", 2, Action::Fail, 0, kFails, z210::kCannotEnableAdcStreamText, 1, true},
    // The stop sequence: a failed disable leaves the streams running (they are not stopped).
    {"Z210_StreamsDisable", 4, Action::Fail, 0, kFails, z210::kCannotDisableStreamsText, 2, false},
    {"Z210_StreamsStop", 3, Action::Fail, 0, kFails, z210::kCannotStopAcquisitionText, 2, false},
};

TEST_F(AcquisitionFailures, EachFailureIsReportedOnceThenTheStreamsStopAndTheNextRunWorks) {
    for (const FailureCase& c : kFailures) {
        const std::string what = std::string(c.operation) + " #" + std::to_string(c.call);
        Install(Board());
        LeaveStreamsRunning();
        z210sim::AddFault({c.operation, "", c.call, c.action, c.code, c.words});
        const RecordingView view = Run(TwoChannels(), 2);
        const std::vector<std::string> reported = c.text.empty() ? std::vector<std::string>{} : std::vector{c.text};
        EXPECT_EQ(view.errors, reported) << what;
        EXPECT_EQ(view.records.size(), c.records) << what;
        if (c.stopped) ExpectStreamsDisabledAndStopped(what);
        ExpectWorkingRun(what);
    }
}

TEST_F(AcquisitionFailures, AnEmptyChannelTableStartsNothing) {
    z210::AcquisitionSetup setup = TwoChannels();
    setup.channelTable.clear();
    setup.lChannelOfChannel = z210::NoLogicalChannels();
    const RecordingView view = Run(setup);
    EXPECT_EQ(view.errors, std::vector<std::string>{z210::kNoChannelSelectedText});
    EXPECT_EQ(z210sim::CallCount("Z210_SetLChannelCount"), 0u);
    EXPECT_EQ(z210sim::CallCount("Z210_StreamsStart"), 0u);
    EXPECT_EQ(z210sim::CallCount("Z210_StreamsStop"), 3u);  // start, set-up, stop sequence
    ExpectWorkingRun("after an empty table");
}

TEST_F(AcquisitionFailures, ARecordShorterThanOneSampleSaysSoOnceAndShowsNothing) {
    const RecordingView view = Run(TwoChannels(ComputationMethod::Sum, 0.00005));  // half a frame period
    EXPECT_EQ(view.errors, std::vector<std::string>{z210::kNoSampleText});
    EXPECT_TRUE(view.records.empty());
    EXPECT_TRUE(view.adcShapes.empty());
    EXPECT_EQ(z210sim::CallCount("Z210_StreamsStart"), 0u);
    ExpectStreamsDisabledAndStopped("no sample");
    ExpectWorkingRun("after no sample");
}

TEST_F(AcquisitionFailures, NoSignalOnAnAcChannelEndsTheRunWithoutShowingTheRecord) {
    // Input 2 is at 0 V: with the board's pairs its record is all zeros, without AC band power.
    z210::AcquisitionSetup setup =
        MakeSetup({{0, z210::kParameterDc}, {2, z210::kParameterAcDc}}, ComputationMethod::Fft, 0.1);
    setup.adcCoefs = FactoryPairs();
    const RecordingView view = Run(setup, 2);
    EXPECT_EQ(view.errors, std::vector<std::string>{z210::kNoSignalText});
    EXPECT_TRUE(view.records.empty());
    ExpectStreamsDisabledAndStopped("no signal");
    ExpectWorkingRun("after no signal");
}

TEST_F(AcquisitionFailures, ASlowFrameRateStillReceivesWholeFrames) {
    // 5 frames per second: a tenth of a second holds half a frame, so each block is one frame.
    z210::AcquisitionSetup setup = TwoChannels(ComputationMethod::Sum, 1.2);
    setup.adcFreq = 1000;
    setup.frameFreq = 5;
    const RecordingView view = Run(setup);
    ASSERT_TRUE(view.errors.empty());
    ASSERT_EQ(view.adcShapes.size(), 1u);
    EXPECT_EQ(view.adcShapes[0].rates.frameFreq, 5.0);
    EXPECT_EQ(view.adcShapes[0].recvBlockWords, 2u);
    EXPECT_EQ(view.adcShapes[0].recordWords, 12u);
    ASSERT_EQ(view.records.size(), 1u);
    EXPECT_NEAR(view.records[0][0].dc, 0.75, 10e-6);
    EXPECT_GE(z210sim::CallCount("Z210_Recv"), 7u);  // six blocks, then the drain
}

TEST(AcquisitionBlocks, ReceiveBlocksHoldATenthOfASecondAndAtLeastOneFrame) {
    struct BlockCase {
        double frameFreq;
        uint32_t channels, words;
    };
    const BlockCase cases[] = {
        {10000, 2, 2000}, {62500, 32, 200000}, {5, 2, 2}, {0.5, 32, 32}, {0, 3, 3}, {NAN, 4, 4}, {15, 3, 4},
    };
    for (const BlockCase& c : cases)
        EXPECT_EQ(z210::ReceiveBlockWords(c.frameFreq, c.channels), c.words) << c.frameFreq << " " << c.channels;
}

}  // namespace
}  // namespace z210test
