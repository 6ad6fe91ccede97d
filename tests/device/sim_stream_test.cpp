// Frequencies, pacing against the clock, stream masks, overflow and underrun.
#include "sim_fixture.h"

namespace z210test {
namespace {

// Fixture on the default bench, which has no speed override. Words only appear as the test
// advances clock_.
class Streams : public SimBench {
protected:
    void SetUp() override {
        SimBench::SetUp();
        ASSERT_EQ(P210_Open(h_, Board().serial.c_str()), 0);
    }
    // Drains everything buffered, up to 1<<22 words, without waiting, and returns the count.
    uint32_t Available() {
        std::vector<uint32_t> words(1 << 22);
        const int32_t n = Z210_Recv(h_, words.data(), static_cast<uint32_t>(words.size()), 0);
        EXPECT_GE(n, 0);
        return static_cast<uint32_t>(n);
    }
    Handle h_;
};

struct FrequencyCase {
    uint32_t channels;
    double adcIn, frameIn, adcOut, frameOut;
};

TEST_F(Streams, SetAdcFreqPicksTheNearestDividerAndDelayAndWritesThemBack) {
    // The frame rate comes out as adc / (channels + delay). {2, 1000} takes divider 2000 and delay
    // 8: 2e6 / 2000 / 10 = 100 Hz. {1, 5e6} clamps to divider 1, and delay 999999 gives 2e6 / 1e6
    // = 2 Hz.
    const FrequencyCase cases[] = {
        {3, 2000000.0, 666666.0, 2000000.0, 2000000.0 / 3},  // the clock utility's set-up
        {32, 500000.0, 1e9, 500000.0, 500000.0 / 32},        // divider 4, frame as fast as it goes
        {1, 300000.0, 300000.0, 2000000.0 / 7, 2000000.0 / 7},
        {2, 1000.0, 100.0, 1000.0, 100.0},                   // divider 2000, delay 8
        {1, 0.5, 1.0, 2000000.0 / Z210_DIVIDER_MAX, 1000000.0 / Z210_DIVIDER_MAX},  // slowest ADC, delay 1
        {1, 5e6, 2.0, 2000000.0, 2.0},  // faster than the reference: divider 1, delay 999999
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Z210_SetLChannelCount(h_, c.channels), 0);
        double adc = c.adcIn, frame = c.frameIn;
        ASSERT_EQ(Z210_SetAdcFreq(h_, &adc, &frame), 0);
        EXPECT_DOUBLE_EQ(adc, c.adcOut) << c.adcIn;
        // The frame is only checked to 0.1 % because delays are whole counts, so 666666 Hz comes
        // back as 2e6/3.
        EXPECT_NEAR(frame, c.frameOut, c.frameOut * 1e-3) << c.adcIn;
        double readAdc = 0, readFrame = 0;
        ASSERT_EQ(Z210_GetAdcFreq(h_, &readAdc, &readFrame), 0);
        EXPECT_DOUBLE_EQ(readAdc, adc);
        EXPECT_DOUBLE_EQ(readFrame, frame);
    }
    double ref = 0;
    ASSERT_EQ(Z210_GetRefFreqValue(h_, &ref), 0);
    EXPECT_EQ(ref, 2000000.0);
}

TEST_F(Streams, DividerAndDelayGiveTheFrameFrequency) {
    ASSERT_EQ(Z210_SetLChannelCount(h_, 32), 0);
    ASSERT_EQ(Z210_SetAdcFreqDivider(h_, 4), 0);
    ASSERT_EQ(Z210_SetAdcInterframeDelay(h_, 8), 0);
    double adc = 0, frame = 0;
    ASSERT_EQ(Z210_GetAdcFreq(h_, &adc, &frame), 0);
    EXPECT_DOUBLE_EQ(adc, 500000.0);
    // 2 MHz / 4 = 500 kHz, and 32 channels plus delay 8 gives 40 slots per frame.
    EXPECT_DOUBLE_EQ(frame, 500000.0 / 40);
}

TEST_F(Streams, SetOutFreqPicksTheNearestAchievableRate) {
    const std::pair<double, double> cases[] = {
        {1e6, 1e6}, {3e6, 1e6}, {300000, 2e6 / 7}, {1000, 1000}, {0.1, 2e6 / Z210_DIVIDER_MAX}};
    for (auto [in, out] : cases) {
        double hz = in;
        ASSERT_EQ(Z210_SetOutFreq(h_, &hz), 0);
        EXPECT_DOUBLE_EQ(hz, out) << in;
    }
}

TEST_F(Streams, WordsArriveAtTheConfiguredRateWithoutDrift) {
    ConfigureAdc(h_, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}, 1, nullptr);
    ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC), 0);
    ASSERT_EQ(Z210_StreamsStart(h_), 0);
    // Right after the start no time has passed, so nothing is buffered.
    EXPECT_EQ(Available(), 0u);
    clock_->AdvanceSeconds(0.1);
    EXPECT_EQ(Available(), 200000u);
    // Many uneven steps add up to exactly the conversions of the elapsed time.
    int64_t elapsed = 100'000'000;
    uint64_t received = 200000;
    // The steps are not multiples of the 500 ns conversion period, so fractions must carry over.
    // Elapsed time is 1e8 + 37·1,234,567 + 1000·666 = 146,344,979 ns, and the integer division
    // gives 292,689 words.
    for (int i = 0; i < 37; ++i) {
        const int64_t step = 1'234'567 + 1000 * i;
        clock_->AdvanceNs(step);
        elapsed += step;
        received += Available();
    }
    EXPECT_EQ(received, static_cast<uint64_t>(elapsed / 500));
    const auto counters = z210sim::Counters(Board().serial);
    EXPECT_EQ(counters.adcWords, received);
    EXPECT_GT(counters.engineCpuNs, 0) << "the production's own CPU time is counted";
}

TEST_F(Streams, InterframeDelayAndSpeedFactorScaleTheWordCount) {
    // Speed 10 runs device time ten times faster than clock_.
    bench_.speed = 10;
    Install(bench_);
    Handle h;
    ASSERT_EQ(P210_Open(h, Board().serial.c_str()), 0);
    ConfigureAdc(h, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}, 2, nullptr);
    ASSERT_EQ(Z210_SetAdcInterframeDelay(h, 1), 0);
    ASSERT_EQ(Z210_Configure(h, 0), 0);
    ASSERT_EQ(Z210_StreamsEnable(h, Z210_STREAM_ADC), 0);
    ASSERT_EQ(Z210_StreamsStart(h), 0);
    clock_->AdvanceSeconds(0.01);  // 0.1 s of device time: 100000 conversions, 3 of every 4 kept
    std::vector<uint32_t> words(200000);
    EXPECT_EQ(Z210_Recv(h, words.data(), 200000, 0), 75000);
}

TEST_F(Streams, StartNeedsASettingsWriteAndDataFollowTheAdcMask) {
    // Starting before any settings were written is refused.
    EXPECT_EQ(Z210_StreamsStart(h_), Z210_ERR_NOT_CONFIGURED);
    ConfigureAdc(h_, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}, 1, nullptr);
    ASSERT_EQ(Z210_StreamsStart(h_), 0);
    clock_->AdvanceSeconds(0.01);
    EXPECT_EQ(Available(), 0u) << "the ADC stream is not enabled";

    ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC | Z210_STREAM_DAC1), 0);
    uint32_t mask = 0;
    ASSERT_EQ(Z210_GetEnabledStreams(h_, &mask), 0);
    EXPECT_EQ(mask, Z210_STREAM_ADC | Z210_STREAM_DAC1);
    // At 2 MHz with 3 channels a frame takes 1500 ns. The 10000 words are 3333 whole frames plus
    // the first word of the next one.
    clock_->AdvanceNs(5'000'750);  // re-enabled mid-frame: data start with the next frame
    const uint32_t n = Available();
    EXPECT_EQ(n % 3, 1u) << n;
    EXPECT_EQ(n, 10000u);

    std::vector<uint32_t> words(4);
    clock_->AdvanceNs(2'000);
    ASSERT_EQ(Z210_Recv(h_, words.data(), 4, 0), 4);
    EXPECT_EQ(words[0] >> 24, 1u);  // continues the frame after the word left over above
    ASSERT_EQ(Z210_StreamsDisable(h_, Z210_STREAM_ADC), 0);
    // With the ADC stream off again, 10 ms bring nothing.
    clock_->AdvanceSeconds(0.01);
    EXPECT_EQ(Available(), 0u);
    ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC), 0);
    clock_->AdvanceNs(1'000'100);
    // After re-enabling, data start at a frame boundary: channels 0, 1, 2 in order.
    ASSERT_EQ(Z210_Recv(h_, words.data(), 3, 0), 3);
    EXPECT_EQ(words[0] >> 24, 0u);
    EXPECT_EQ(words[1] >> 24, 1u);
    EXPECT_EQ(words[2] >> 24, 2u);
    ASSERT_EQ(Z210_StreamsStop(h_), 0);
}

TEST_F(Streams, AConsumerThatFallsBehindGetsGoodDataFirstThenOverflow) {
    // A 1000-word buffer against 2 MHz single-channel conversions: one second overfills it about
    // 2000 times.
    bench_.adcBufferWords = 1000;
    Install(bench_);
    Handle h;
    ASSERT_EQ(P210_Open(h, Board().serial.c_str()), 0);
    ConfigureAdc(h, {{2, 0, 0, 1}}, 1, Board().adcCoef.data());
    ASSERT_EQ(Z210_StreamsEnable(h, Z210_STREAM_ADC), 0);
    ASSERT_EQ(Z210_StreamsStart(h), 0);
    clock_->AdvanceSeconds(1);
    // The first 1000 words are kept intact; only the next read reports the overflow.
    const auto volts = ReceiveVolts(h, 1000);
    EXPECT_NEAR(volts.front(), 0.1, 0.01);
    EXPECT_NEAR(volts.back(), 0.1, 0.01);
    uint32_t word = 0;
    EXPECT_EQ(Z210_Recv(h, &word, 1, 0), Z210_ERR_OVERFLOW);
    EXPECT_TRUE(z210sim::Counters(Board().serial).adcOverflow);
    ASSERT_EQ(Z210_StreamsStop(h), 0);
    ASSERT_EQ(Z210_StreamsStart(h), 0) << "a new start clears the overflow";
    clock_->AdvanceNs(1000);
    EXPECT_EQ(Z210_Recv(h, &word, 1, 0), 1);
}

TEST_F(Streams, AnEmptyDacFifoHoldsTheLastValueAndCountsUnderruns) {
    // The ADC is configured only so the start finds written settings; just DAC1 is enabled.
    ConfigureAdc(h_, {{0, 0, 0, 1}}, 1, nullptr);
    double hz = 1000;
    ASSERT_EQ(Z210_SetOutFreq(h_, &hz), 0);
    ASSERT_EQ(Z210_SetDacCoef(h_, 0, Board().dacCoef[0].Scale, Board().dacCoef[0].Offset), 0);
    ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_DAC1), 0);
    ASSERT_EQ(Z210_PreloadStart(h_), 0);
    const double volts[3] = {1.0, 2.0, 3.0};
    uint32_t words[3];
    ASSERT_EQ(Z210_PrepareData(h_, volts, nullptr, nullptr, 3, 3, words), 0);
    ASSERT_EQ(Z210_Send(h_, words, 3, 0), 3);
    ASSERT_EQ(Z210_StreamsStart(h_), 0);
    clock_->AdvanceSeconds(0.0105);  // 11 sample periods: 3 played, 8 with nothing to play
    const auto counters = z210sim::Counters(Board().serial);
    EXPECT_EQ(counters.dacSamples, 11u);
    EXPECT_EQ(counters.dacUnderruns, 8u);
    // After the FIFO runs dry, the output stays at the last sample, 3 V, within one DAC code of
    // 1/6000 V.
    EXPECT_NEAR(counters.dacOutput[0], 3.0, 1.0 / 6000);
}

TEST_F(Streams, SendWithTheDacStreamsOffTakesNothingAndBeforeStartNeedsAPreload) {
    uint32_t word = 0;
    // With no DAC stream enabled, Send accepts zero words. Once DAC2 is enabled it fails until
    // PreloadStart.
    EXPECT_EQ(Z210_Send(h_, &word, 1, 0), 0);
    ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_DAC2), 0);
    EXPECT_EQ(Z210_Send(h_, &word, 1, 0), Z210_ERR_STREAM_STATE);
    ASSERT_EQ(Z210_PreloadStart(h_), 0);
    EXPECT_EQ(Z210_Send(h_, &word, 1, 0), 1);
}

}  // namespace
}  // namespace z210test
