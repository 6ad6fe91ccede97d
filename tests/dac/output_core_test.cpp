// The DAC output of a run against the simulated bench: what reaches the device, the chunks of a
// block, the handshake, the ends without output, every failure and the silent stop.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "allocation_faults.h"
#include "calibration_table.h"
#include "dac/core/output_core.h"
#include "sim_fixture.h"

namespace z210 {

// Lets GoogleTest print an OutputResult when an EXPECT_EQ on one fails; it is found by
// argument-dependent lookup, so it must live in namespace z210.
void PrintTo(const OutputResult& r, std::ostream* os) { *os << "end " << static_cast<int>(r.end) << " '" << r.message << "'"; }

}  // namespace z210

namespace z210test {
namespace {

using Action = z210sim::FaultRule::Action;
using z210::OutputEnd;

constexpr uint32_t kBlock = z210::kDacBlockSamples;
// One DAC code in volts, used as the tolerance for every voltage read back from the device.
constexpr double kCode = 5.0 / z210::kDacCodesPer5Volts;  // volts of one DAC code

// The thread and the window as the output sees them. The acquisition side is played here: it
// starts the streams as soon as DacPreloaded rises. `blocks` ends the run after that many blocks.
class Host : public z210::OutputHost {
public:
    // Polled by the output: true once the block count below sets terminate, once a test sets it
    // from onSleep, or while the test's stopWhen callback says so.
    bool TerminationRequested() const override { return terminate || (stopWhen && stopWhen()); }
    bool AdcStreamsReady() const override { return ready; }
    // Plays the acquisition side: when a device is set, it starts the streams at once, then counts
    // the first block. With blocks = 1 this first call already sets terminate; blocks = 0 never
    // ends the run by count.
    void RaiseDacPreloaded(bool firstBlockIn) override {
        preloaded = true;
        blockIn = firstBlockIn;
        if (device) {
            EXPECT_EQ(Z210_StreamsStart(device), 0);
        }
        ++blocksSent;
        if (blocks && blocksSent >= blocks) terminate = true;
    }
    void SetLed(bool on) override { leds.push_back(on); }
    std::chrono::milliseconds HandshakePoll() const override { return handshakePoll; }
    void Sleep(std::chrono::milliseconds duration) override {
        sleeps.push_back(duration);
        // Each life-signal pause counts one more block. With blocks = 3, the raise makes 1, the
        // first pause 2 and the second 3, so three blocks are prepared and two pauses are
        // recorded.
        if (duration == z210::kLifeSignalPause && blocks && ++blocksSent >= blocks) terminate = true;
        if (onSleep) onSleep();
    }

    // Null means RaiseDacPreloaded starts no streams, for runs that send nothing.
    Z210_HANDLE device = nullptr;
    int blocks = 1;
    bool ready = true;
    bool terminate = false;
    bool preloaded = false;
    bool blockIn = false;  // what RaiseDacPreloaded said of the first block
    int blocksSent = 0;
    std::vector<bool> leds;
    std::vector<std::chrono::milliseconds> sleeps;
    std::function<void()> onSleep;
    std::function<bool()> stopWhen;
    std::chrono::milliseconds handshakePoll = z210::kHandshakePoll;
};

class Output : public SimBench {
protected:
    // Every row of a table starts again from here.
    void SetUp() override {
        SimBench::SetUp();
        z210sim::BenchSetup bench = z210sim::DefaultBench();
        bench.speed = Speed();
        Install(bench);
        // Tables call SetUp again for each row; emplace destroys the previous handle before it
        // makes the next.
        handle_.emplace();
        h_ = *handle_;
        ASSERT_EQ(P210_Open(h_, Board().serial.c_str()), 0);
        Z210_DEV_INFO info{};
        ASSERT_EQ(Z210_GetDevInfo(h_, &info), 0);
        // Taken from the factory table built from the device's own info, so the snapshot carries
        // the coefficients the device would get.
        coefs_ = z210::BuildFactoryTable(info).DacCodeCoef;
        // Reset so that a row inherits no flags, records or callbacks from the row before.
        host_ = Host{};
        host_.device = h_;
    }
    // Unpaced: a send never waits for real time.
    virtual double Speed() const { return 0.0; }

    // The device side of a run as the acquisition thread leaves it: rate set, configured, streams
    // of `mask` enabled. Returns the rate the device took.
    double PrepareDevice(double hz, uint32_t mask) {
        // The rate goes in by pointer and comes back as the rate the device took, and that rate is
        // what PrepareDevice returns.
        EXPECT_EQ(Z210_SetOutFreq(h_, &hz), 0);
        EXPECT_EQ(Z210_Configure(h_, 0), 0);
        EXPECT_EQ(Z210_StreamsEnable(h_, mask), 0);
        return hz;
    }

    // Both channels are constants, 1.25 V on channel 1 and -2.5 V on channel 2, so a read-back
    // level is easy to check; the two flags choose which channels take part.
    z210::DacRunSnapshot Snapshot(bool channel1, bool channel2, double dacFreqHz) const {
        z210::DacRunSnapshot s;
        s.device = h_;
        s.deviceHasDac = true;
        s.dacChecked = true;
        s.dacFreqHz = dacFreqHz;
        s.amplitudeType = z210::AmplitudeType::Amplitude;
        s.dacCodeCoef = coefs_;
        s.channels[0] = {channel1, z210::kConstantSignal, 1.25, 1.0, 1.0, 0.0};
        s.channels[1] = {channel2, z210::kConstantSignal, -2.5, 2.0, 3.0, 0.5};
        return s;
    }

    z210::OutputResult Run(const z210::DacRunSnapshot& snapshot) {
        z210::DacOutput output(snapshot, host_);
        const z210::OutputResult result = output.Run();
        // Read after Run, since they report what the run chose.
        mask_ = output.StreamMask();
        channels_ = output.ChannelCount();
        return result;
    }

    std::optional<Handle> handle_;
    Z210_HANDLE h_ = nullptr;
    Host host_;
    std::array<z210::CoefPair, 2> coefs_{};
    uint32_t mask_ = 0;
    int channels_ = 0;
};

uint32_t Calls(const char* operation) { return z210sim::CallCount(operation); }

// Paced by the hand-moved clock, so that the words the device holds can be played and counted.
class PacedOutput : public Output {
protected:
    double Speed() const override { return 1.0; }
    // Plays `samples` sample periods at `hz`.
    void Play(double hz, uint64_t samples) {
        // Nanoseconds for `samples` periods: for example, 1,048,626 samples at 1 MHz move the
        // clock by 1,048,626,000 ns.
        clock_->AdvanceNs(static_cast<int64_t>(static_cast<double>(samples) * 1e9 / hz));
    }
};

TEST_F(PacedOutput, OnlyChannelTwoSendsOneWordPerSampleToItsOutput) {
    const double hz = PrepareDevice(1e6, Z210_STREAM_DAC2);
    const z210::OutputResult result = Run(Snapshot(false, true, hz));
    EXPECT_EQ(result.end, OutputEnd::Terminated);
    EXPECT_EQ(mask_, Z210_STREAM_DAC2);
    EXPECT_EQ(channels_, 1);
    EXPECT_EQ(Calls("Z210_Send"), 11u) << "ten chunks of 100000 words and one of 48576";

    // The block holds 1,048,576 words (ten chunks of 100,000 plus 48,576), so playing 50 samples
    // past it leaves 50 samples without a word.
    Play(hz, kBlock + 50);
    const z210sim::DeviceCounters counters = z210sim::Counters(Board().serial);
    EXPECT_EQ(counters.dacSamples, kBlock + 50u);
    EXPECT_EQ(counters.dacUnderruns, 50u) << "the block held exactly one word per sample";
    EXPECT_NEAR(counters.dacOutput[1], -2.5, kCode);
    EXPECT_EQ(counters.dacOutput[0], 0.0) << "nothing went to channel 1";
}

TEST_F(PacedOutput, TwoChannelsInterleaveTwoWordsPerSample) {
    const double hz = PrepareDevice(500000, Z210_STREAM_DAC1 | Z210_STREAM_DAC2);
    EXPECT_EQ(Run(Snapshot(true, true, hz)).end, OutputEnd::Terminated);
    EXPECT_EQ(mask_, Z210_STREAM_DAC1 | Z210_STREAM_DAC2);
    EXPECT_EQ(channels_, 2);
    EXPECT_EQ(Calls("Z210_Send"), 21u) << "twenty chunks of 100000 words and one of 97152";

    Play(hz, kBlock + 20);
    const z210sim::DeviceCounters counters = z210sim::Counters(Board().serial);
    EXPECT_EQ(counters.dacUnderruns, 20u);
    EXPECT_NEAR(counters.dacOutput[0], 1.25, kCode);
    EXPECT_NEAR(counters.dacOutput[1], -2.5, kCode);
}

TEST_F(PacedOutput, AConstantOnDacTwoIsReadBackOnInputTwo) {
    ConfigureAdc(h_, {{1, 0, 0, 1}}, 20, Board().adcCoef.data());
    const double hz = PrepareDevice(100000, Z210_STREAM_ADC | Z210_STREAM_DAC2);
    z210::DacRunSnapshot snapshot = Snapshot(false, true, hz);
    snapshot.channels[1].constLevel = 1.234;
    ASSERT_EQ(Run(snapshot).end, OutputEnd::Terminated);
    // 0.021 s at 100 kHz is 2,100 sample periods, enough for the 2,000 values read next.
    clock_->AdvanceSeconds(0.021);
    const std::vector<double> volts = ReceiveVolts(h_, 2000);
    for (size_t i = 1000; i < volts.size(); ++i) ASSERT_NEAR(volts[i], 1.234, kCode) << i;
}

// Each row offers the device at most `words` at send call `call`: a chunk larger than that is a
// short send, one that fits goes through. Together they pin the size of every probed chunk.
TEST_F(Output, ABlockGoesOutInChunksOfATenthOfASecondTheLastOneShorter) {
    struct Case {
        double hz;
        bool both;
        uint32_t call, words;
        OutputEnd end;
    };
    // At 100 kHz a chunk of 0.1 s is 10,000 words for one channel and 20,000 for two. With one
    // channel, 104 full chunks leave 8,576 words for call 105, and call 106 opens the second block
    // with 10,000. With two channels the block is twice as long, so 104 chunks of 20,000 leave
    // 17,152 words.
    const Case cases[] = {
        {100000, false, 1, 10000, OutputEnd::Terminated}, {100000, false, 1, 9999, OutputEnd::Failed},
        {100000, false, 104, 10000, OutputEnd::Terminated}, {100000, false, 105, 8576, OutputEnd::Terminated},
        {100000, false, 105, 8575, OutputEnd::Failed},    {100000, false, 106, 9999, OutputEnd::Failed},
        {100000, true, 1, 20000, OutputEnd::Terminated},  {100000, true, 1, 19999, OutputEnd::Failed},
        {100000, true, 105, 17152, OutputEnd::Terminated}, {100000, true, 105, 17151, OutputEnd::Failed},
    };
    for (const Case& c : cases) {
        SetUp();
        host_.blocks = 2;
        const uint32_t mask = c.both ? Z210_STREAM_DAC1 | Z210_STREAM_DAC2 : Z210_STREAM_DAC1;
        const double hz = PrepareDevice(c.hz, mask);
        z210sim::AddFault({"Z210_Send", "", c.call, Action::Short, 0, c.words});
        const z210::OutputResult result = Run(Snapshot(true, c.both, hz));
        EXPECT_EQ(result.end, c.end) << "call " << c.call << " words " << c.words << ": " << result.message;
        // A failing row stops at the short call; any other row makes two blocks of 105 sends.
        EXPECT_EQ(Calls("Z210_Send"), c.end == OutputEnd::Failed ? c.call : 210u) << "two blocks of 105 chunks";
        z210sim::ClearFaults();
    }
}

TEST_F(Output, AChunkLongerThanTheBlockIsCutToTheBlock) {
    PrepareDevice(1e6, Z210_STREAM_DAC1);
    // At 20 MHz a tenth of a second is 2,000,000 words, more than the block, so the single chunk
    // is cut to kBlock and one send carries the whole block.
    z210sim::AddFault({"Z210_Send", "", 0, Action::Short, 0, kBlock});
    const z210::OutputResult result = Run(Snapshot(true, false, 20e6));  // 2,000,000 words in 0.1 s
    EXPECT_EQ(result.end, OutputEnd::Terminated) << result.message;
    EXPECT_EQ(Calls("Z210_Send"), 1u);
}

TEST_F(Output, BlocksFollowOneAnotherWithALifeSignalBetween) {
    host_.blocks = 3;
    const double hz = PrepareDevice(1e6, Z210_STREAM_DAC1);
    EXPECT_EQ(Run(Snapshot(true, false, hz)).end, OutputEnd::Terminated);
    EXPECT_EQ(Calls("Z210_PrepareData"), 3u);
    // Eleven sends per block at 1 MHz, for three blocks.
    EXPECT_EQ(Calls("Z210_Send"), 33u);
    EXPECT_EQ(host_.leds, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(host_.sleeps, (std::vector<std::chrono::milliseconds>(2, z210::kLifeSignalPause)));
    EXPECT_EQ(Calls("Z210_SetDacCoef"), 2u) << "both pairs, enabled channel or not";
    EXPECT_EQ(Calls("Z210_PreloadStart"), 1u);
}

TEST_F(Output, WithoutADacNothingHappens) {
    z210::DacRunSnapshot snapshot = Snapshot(true, true, 1e6);
    snapshot.deviceHasDac = false;
    EXPECT_EQ(Run(snapshot).end, OutputEnd::NoDac);
    EXPECT_FALSE(host_.preloaded);
    EXPECT_TRUE(host_.leds.empty());
    for (const char* operation : {"Z210_SetDacCoef", "Z210_PreloadStart", "Z210_PrepareData", "Z210_Send",
                                  "Z210_GetEnabledStreams", "Z210_StreamsStart"})
        EXPECT_EQ(Calls(operation), 0u) << operation;
}

// Covers both ways to have nothing to output: the DAC is not checked, or it is checked with no
// channel enabled. With ready = false and no device, the output must raise DacPreloaded without
// waiting and without streams started.
TEST_F(Output, WithNothingToOutputTheAcquisitionMayStartAtOnce) {
    for (const bool dacChecked : {false, true}) {
        SetUp();
        z210::DacRunSnapshot snapshot = Snapshot(!dacChecked, !dacChecked, 1e6);
        snapshot.dacChecked = dacChecked;
        host_.ready = false;  // no waiting either
        host_.device = nullptr;
        EXPECT_EQ(Run(snapshot).end, OutputEnd::NothingToOutput);
        EXPECT_TRUE(host_.preloaded);
        EXPECT_TRUE(host_.blockIn);
        EXPECT_EQ(mask_, 0u);
        EXPECT_TRUE(host_.sleeps.empty());
        for (const char* operation : {"Z210_SetDacCoef", "Z210_PreloadStart", "Z210_Send"})
            EXPECT_EQ(Calls(operation), 0u) << operation;
    }
}

TEST_F(Output, ItWaitsForTheAcquisitionAndGivesUpWhenStopped) {
    PrepareDevice(1e6, Z210_STREAM_DAC1);
    host_.ready = false;
    // The host is never ready, and the third handshake sleep asks to stop, so the output gives up
    // before preloading, after it has already set the DAC coefficients.
    host_.onSleep = [this] { host_.terminate = host_.sleeps.size() == 3; };
    EXPECT_EQ(Run(Snapshot(true, false, 1e6)).end, OutputEnd::Terminated);
    EXPECT_EQ(host_.sleeps, (std::vector<std::chrono::milliseconds>(3, z210::kHandshakePoll)));
    EXPECT_FALSE(host_.preloaded);
    EXPECT_EQ(Calls("Z210_SetDacCoef"), 2u);
    EXPECT_EQ(Calls("Z210_PreloadStart"), 0u);

    SetUp();
    PrepareDevice(1e6, Z210_STREAM_DAC1);
    host_.ready = false;
    // Ready after the second poll: the output then preloads and sends one block of eleven chunks.
    host_.onSleep = [this] { host_.ready = host_.sleeps.size() == 2; };
    EXPECT_EQ(Run(Snapshot(true, false, 1e6)).end, OutputEnd::Terminated);
    EXPECT_TRUE(host_.preloaded);
    EXPECT_TRUE(host_.blockIn);
    EXPECT_EQ(Calls("Z210_Send"), 11u);

    // A host that wants a quicker handshake polls at its own pace.
    SetUp();
    PrepareDevice(1e6, Z210_STREAM_DAC1);
    host_.ready = false;
    host_.handshakePoll = std::chrono::milliseconds(1);
    host_.onSleep = [this] { host_.ready = host_.sleeps.size() == 2; };
    EXPECT_EQ(Run(Snapshot(true, false, 1e6)).end, OutputEnd::Terminated);
    // Only the two handshake sleeps are compared; anything the run does after the handshake is
    // left out.
    EXPECT_EQ(std::vector<std::chrono::milliseconds>(host_.sleeps.begin(), host_.sleeps.begin() + 2),
              (std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(1))));
}

TEST_F(Output, AStopIsNoticedBetweenChunks) {
    host_.blocks = 0;
    // The output asks TerminationRequested between chunks, so the stop lands right after the third
    // send of the first block, before any second PrepareData.
    host_.stopWhen = [] { return Calls("Z210_Send") == 3; };
    const double hz = PrepareDevice(1e6, Z210_STREAM_DAC1 | Z210_STREAM_DAC2);
    EXPECT_EQ(Run(Snapshot(true, true, hz)).end, OutputEnd::Terminated);
    EXPECT_EQ(Calls("Z210_Send"), 3u);
    EXPECT_EQ(Calls("Z210_PrepareData"), 1u);
    EXPECT_TRUE(host_.preloaded);
}

// Every way the output can fail: the first error is the one reported, and nothing is called after it.
TEST_F(Output, EveryFailureEndsTheOutputWithItsReport) {
    struct Case {
        const char* message;
        std::vector<z210sim::FaultRule> faults;
        bool preloaded;
        bool blockIn;  // the first block reached the device before the failure
        uint32_t sends;
        std::function<void(z210::DacRunSnapshot&)> change = nullptr;
    };
    // The send counts show where each failure struck. Eleven sends are the whole first block at 1
    // MHz, so a failure of the second PrepareData, or a short send at call 12, leaves blockIn
    // true. A failure inside the first block leaves it false.
    const Case cases[] = {
        {"Не могу установить корр.коэф. ЦАП для канала 0 !", {{"Z210_SetDacCoef", "", 1, Action::Fail, -3, 0}}, false, false, 0},
        {"Не могу установить корр.коэф. ЦАП для канала 1 !", {{"Z210_SetDacCoef", "", 2, Action::Fail, -3, 0}}, false, false, 0},
        {"Не могу выполнить функцию Z210_PreloadStart()!", {{"Z210_PreloadStart", "", 1, Action::Fail, -6, 0}}, true, false, 0},
        {"Не могу выполнить функцию Z210_PrepareData()!", {{"Z210_PrepareData", "", 1, Action::Fail, -3, 0}}, true, false, 0},
        {"Не могу выполнить функцию Z210_PrepareData()!", {{"Z210_PrepareData", "", 2, Action::Fail, -3, 0}}, true, true, 11},
        {"Не могу передать данные в модуль!", {{"Z210_Send", "", 3, Action::Fail, -10, 0}}, true, false, 3},
        {"Не передано ни одного отсчёта в модуль!", {{"Z210_Send", "", 2, Action::Short, 0, 0}}, true, false, 2},
        {"Передано неправильное кол-во данных в модуль!", {{"Z210_Send", "", 12, Action::Short, 0, 5}}, true, true, 12},
        {"Не могу получить статусы синхронных потоков!",
         {{"Z210_Send", "", 1, Action::Short, 0, 0}, {"Z210_GetEnabledStreams", "", 1, Action::Fail, -4, 0}},
         true, false, 1},
        {"Не передано ни одного отсчёта в модуль!", {}, true, false, 1,  // 0.1 s of two channels at 4 Hz: no word
         [](z210::DacRunSnapshot& s) { s.dacFreqHz = 4.0; }},
        {"Не могу сформировать сигнал ЦАП для канала 2: неизвестный тип сигнала!", {}, true, false, 0,
         [](z210::DacRunSnapshot& s) { s.channels[1].signalType = -1; }},
        {"Опаньки!!!\nПоймали неустранимое исключение потока вывода данных!!!\nСрочно сообщите разработчику!", {},
         false, false, 0, [](z210::DacRunSnapshot& s) { s.channels[0].frequencyKhz = std::nan(""); }},
    };
    for (const Case& c : cases) {
        SetUp();
        // Three blocks, so that no row ends by count before its fault at send call 12. Channel 1
        // is made a sine, so a NaN frequency on it takes effect.
        host_.blocks = 3;
        const double hz = PrepareDevice(1e6, Z210_STREAM_DAC1 | Z210_STREAM_DAC2);
        z210::DacRunSnapshot snapshot = Snapshot(true, true, hz);
        snapshot.channels[0].signalType = z210::kSineSignal;
        if (c.change) c.change(snapshot);
        for (const z210sim::FaultRule& fault : c.faults) z210sim::AddFault(fault);
        const z210::OutputResult result = Run(snapshot);
        EXPECT_EQ(result.end, OutputEnd::Failed) << c.message;
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(host_.preloaded, c.preloaded) << c.message;
        EXPECT_EQ(host_.blockIn, c.blockIn) << c.message;
        EXPECT_EQ(Calls("Z210_Send"), c.sends) << c.message;
        z210sim::ClearFaults();
    }
}

TEST_F(Output, ALackOfMemoryIsReportedBeforeAnythingIsCalled) {
    const std::pair<int, const char*> cases[] = {
        {1, "Не могу выделить память под DAC1!"},
        {2, "Не могу выделить память под DAC2!"},
        {3, "Не могу выделить память под передаваемый буфер!"},
    };
    // The output is built before the fault is armed, so only the allocations made by Run count.
    // The n-th one of at least 4 MiB fails, and the expected message names which buffer that was.
    for (const auto& [allocation, message] : cases) {
        SetUp();
        const double hz = PrepareDevice(1e6, Z210_STREAM_DAC1 | Z210_STREAM_DAC2);
        z210::DacOutput output(Snapshot(true, true, hz), host_);
        FailLargeAllocation(allocation, 4u << 20);
        const z210::OutputResult result = output.Run();
        // Disarmed at once, so the test's own later allocations are never failed.
        FailLargeAllocation(0, 0);
        EXPECT_EQ(result.end, OutputEnd::Failed);
        EXPECT_EQ(result.message, message);
        EXPECT_FALSE(host_.preloaded);
        EXPECT_EQ(Calls("Z210_SetDacCoef"), 0u);
    }
}

TEST_F(Output, AValueThatIsNoNumberCountsOnlyForAChannelThatTakesPart) {
    const double hz = PrepareDevice(1e6, Z210_STREAM_DAC1);
    z210::DacRunSnapshot snapshot = Snapshot(true, false, hz);
    snapshot.channels[1].amplitude = std::nan("");
    // Channel 2 takes no part, so its NaN amplitude is never used and the run ends normally.
    EXPECT_EQ(Run(snapshot).end, OutputEnd::Terminated);
}

// The acquisition side disables the streams when it stops: the output then ends without a report.
TEST_F(Output, DisabledStreamsEndTheOutputSilently) {
    host_.blocks = 0;
    PrepareDevice(1e6, Z210_STREAM_DAC1);
    // The first sleep of the run disables every stream, as a stopping acquisition would; the
    // output checks the enabled streams once and ends with an empty message.
    host_.onSleep = [this] { EXPECT_EQ(Z210_StreamsDisable(h_, Z210_STREAMS_ALL), 0); };
    EXPECT_EQ(Run(Snapshot(true, false, 1e6)), (z210::OutputResult{OutputEnd::StreamsDisabled, {}}));
    EXPECT_EQ(Calls("Z210_GetEnabledStreams"), 1u);

    // A short send while only a stream of another output is enabled ends it silently too.
    SetUp();
    host_.blocks = 0;
    PrepareDevice(1e6, Z210_STREAM_DAC2);
    // Call 4 is short while only DAC2 is enabled, a stream channel 1 does not use. Compare the
    // short send at call 12 with both streams enabled, which is reported as a failure.
    z210sim::AddFault({"Z210_Send", "", 4, Action::Short, 0, 5});
    EXPECT_EQ(Run(Snapshot(true, false, 1e6)), (z210::OutputResult{OutputEnd::StreamsDisabled, {}}));
}

}  // namespace
}  // namespace z210test
