// What the inputs carry: calibration error, DAC loopback, differential pairs, averaging, clipping.
#include <cmath>

#include "sim_fixture.h"

namespace z210test {
namespace {

using Kind = z210sim::SignalTerm::Kind;

z210sim::InputSource Constant(double volts) { return {{{Kind::Constant, volts, 0, 0, 0}}}; }

// Fixture whose SetUp gives device 0 known signals by zero-based input index. Index 16 above an
// input is its differential pair: 2 with 18, 5 with 21, 6 with 22. It then installs the bench and
// opens h_; each test configures the ADC itself.
class Signals : public SimBench {
protected:
    void SetUp() override {
        SimBench::SetUp();
        bench_.speed = 0;  // time moves as the test reads
        bench_.devices[0].inputs[2] = Constant(1.2345);
        bench_.devices[0].inputs[3] = Constant(-7.0);
        // Phase 90° turns the sine into a cosine, so a conversion at tick 0 reads the peak, 1.0 V.
        // The averaging test relies on that.
        bench_.devices[0].inputs[4] = {{{Kind::Sine, 1.0, 50000, 90, 0}}};  // a cosine
        bench_.devices[0].inputs[5] = {{{Kind::Sine, 0.8, 12345, 30, 0}}};
        bench_.devices[0].inputs[21] = {{{Kind::Sine, 0.3, 777, 0, 0}}};  // the pair of input 6
        // Input index 6 carries a 0.5 V level plus noise of sigma 0.01. Its pair (index 22)
        // carries only noise of sigma 0.02. A differential reading therefore keeps the 0.5 V mean,
        // and the sigmas add in quadrature.
        bench_.devices[0].inputs[6] = {{{Kind::Constant, 0.5, 0, 0, 0}, {Kind::Noise, 0.01, 0, 0, 0}}};
        bench_.devices[0].inputs[22] = {{{Kind::Noise, 0.02, 0, 0, 0}}};
        // Pair of index 2, so a differential read of input 3 gives 1.2345 − 0.25 = 0.9845 V.
        bench_.devices[0].inputs[18] = Constant(0.25);
        Install(bench_);
        ASSERT_EQ(P210_Open(h_, Board().serial.c_str()), 0);
    }
    // Configures the ADC, enables only the ADC stream, starts, collects `words` converted values
    // and stops. Every call thus leaves the streams stopped for the next Measure in the same test.
    // The values are interleaved by logical channel in table order.
    std::vector<double> Measure(const std::vector<Entry>& table, uint32_t divider, uint32_t words,
                                const Z210_COEF* coefs) {
        ConfigureAdc(h_, table, divider, coefs);
        EXPECT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC), 0);
        EXPECT_EQ(Z210_StreamsStart(h_), 0);
        auto volts = ReceiveVolts(h_, words);
        EXPECT_EQ(Z210_StreamsStop(h_), 0);
        return volts;
    }
    // Largest |value − expected| over indices first, first+step, …. With step equal to the table's
    // channel count, it picks one logical channel out of the interleaved frames. Returns 0 when
    // first is at or past the end.
    static double MaxDeviation(const std::vector<double>& values, double expected, size_t first, size_t step) {
        double worst = 0;
        for (size_t i = first; i < values.size(); i += step) worst = std::max(worst, std::abs(values[i] - expected));
        return worst;
    }
    Handle h_;
};

TEST_F(Signals, TheDevicesOwnPairsConvertRightAndIdentityPairsMeasurablyWrong) {
    // Both entries read input 3, at range 0 (10 V) and range 1 (5 V). Even indices check the first
    // range's coefficients and odd indices the second's.
    const auto right = Measure({{2, 0, 0, 1}, {2, 0, 1, 1}}, 10, 200, Board().adcCoef.data());
    EXPECT_LT(MaxDeviation(right, 1.2345, 0, 2), 5e-6);
    EXPECT_LT(MaxDeviation(right, 1.2345, 1, 2), 5e-6);

    // A null coefficient pointer is passed here instead of the board's pairs, and the reading
    // misses 1.2345 V by more than 1 mV.
    const auto wrong = Measure({{2, 0, 0, 1}}, 10, 100, nullptr);
    EXPECT_GT(std::abs(wrong[0] - 1.2345), 1e-3) << "without the pairs the error shows";
}

TEST_F(Signals, DifferentialPairsClippingAndCodes) {
    // Three channels per frame, checked by step 3. Input 3 in mode 1 against its pair; input 4 (−7
    // V) on the 5 V range, pinned at the low end; input 3 on the 0.2 V range (index 5), pinned at
    // the high end.
    const auto volts = Measure({{2, 1, 0, 1}, {3, 0, 1, 1}, {2, 0, 5, 1}}, 10, 300, Board().adcCoef.data());
    EXPECT_LT(MaxDeviation(volts, 1.2345 - 0.25, 0, 3), 5e-6) << "input 3 against input 19";
    EXPECT_LT(MaxDeviation(volts, -5.0, 1, 3), 5e-6) << "-7 V clipped at the 5 V range";
    EXPECT_LT(MaxDeviation(volts, 0.2, 2, 3), 1e-6) << "1.2345 V clipped at the 0.2 V range";

    // One channel, input 3 on the 5 V range, to read a single raw word back as a code instead of
    // volts.
    ConfigureAdc(h_, {{2, 0, 1, 1}}, 10, Board().adcCoef.data());
    ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC), 0);
    ASSERT_EQ(Z210_StreamsStart(h_), 0);
    uint32_t word = 0, count = 1;
    ASSERT_EQ(Z210_Recv(h_, &word, 1, 0), 1);
    double code = 0;
    ASSERT_EQ(Z210_ProcessAdcData(h_, &word, &code, &count, 0), 0);
    // A full range spans 6e6 codes here, so 1.2345 V on the 5 V range is 1.2345 / 5 · 6e6 =
    // 1,481,400. One code of tolerance is allowed.
    EXPECT_NEAR(code, 1.2345 / 5 * 6e6, 1.0) << "flag 0 gives calibrated codes";
}

TEST_F(Signals, AveragingOverAFullPeriodCancelsASine) {
    // Divider 40 gives 2 MHz / 40 = 50 kHz conversions on one channel. That equals the cosine's
    // frequency, so every sample falls at the same phase.
    const auto plain = Measure({{4, 0, 1, 1}}, 40, 400, Board().adcCoef.data());
    double spread = 0;
    for (double v : plain) spread = std::max(spread, std::abs(v));
    EXPECT_GT(spread, 0.5) << "sampled once per period, the cosine sits at its peak";

    // Averaging 40 ticks at 2 MHz spans 20 µs, exactly one 50 kHz period, so each mean is zero
    // within 0.1 mV.
    const auto averaged = Measure({{4, 0, 1, 40}}, 40, 400, Board().adcCoef.data());
    EXPECT_LT(MaxDeviation(averaged, 0.0, 0, 1), 1e-4) << "40 conversions over one period";
}

// Each conversion is the mean of the input over the `averaging` ticks that end at it; several
// thousand conversions per channel, so any drift of a stepped sine would show.
TEST_F(Signals, SinesAreExactAtEveryConversionWithAndWithoutAveraging) {
    // Each row is a mode (0 single-ended, 1 against the pair), an averaging count and a divider.
    // Averaging 10 at divider 10 fills the whole conversion period. Row {1, 5, 25} checks a window
    // shorter than the period.
    struct Row {
        uint32_t mode, averaging, divider;
    };
    const Row rows[] = {{0, 1, 10}, {0, 7, 10}, {0, 10, 10}, {1, 1, 3}, {1, 5, 25}};
    constexpr uint32_t kWords = 6000;
    for (const Row& row : rows) {
        // Two channels per frame, both with the row's averaging: input 6's sine (mode from the
        // row) and input 3's constant on the 5 V range.
        const auto volts =
            Measure({{5, row.mode, 1, row.averaging}, {2, 0, 1, row.averaging}}, row.divider, kWords,
                    Board().adcCoef.data());
        double worst = 0;
        for (uint32_t f = 0; f < kWords / 2; ++f) {
            // Each frame holds two conversions of `divider` ticks, so channel 0's conversion in
            // frame f lands at tick 2·f·divider. For example, f = 3 with divider 10 gives tick 60.
            const double tick = 2.0 * f * row.divider;
            double expected = 0;
            // Recomputes the mean over ticks tick, tick−1, …, tick−averaging+1 at 2 MHz. In mode 1
            // the pair's 0.3 V, 777 Hz sine is subtracted at each tick.
            for (uint32_t a = 0; a < row.averaging; ++a) {
                const double t = (tick - a) / 2e6;
                expected += 0.8 * std::sin(2 * M_PI * 12345 * t + M_PI / 6);
                if (row.mode == 1) expected -= 0.3 * std::sin(2 * M_PI * 777 * t);
            }
            expected /= row.averaging;
            worst = std::max(worst, std::abs(volts[2 * f] - expected));
            // The constant channel must read 1.2345 V whatever the averaging, so a sine stepping
            // into the neighbouring channel would show here too.
            worst = std::max(worst, std::abs(volts[2 * f + 1] - 1.2345));
        }
        EXPECT_LT(worst, 2e-6) << "mode " << row.mode << ", averaging " << row.averaging;
    }
}

TEST_F(Signals, NoiseHasItsSigmaAndAveragingLowersItByTheSquareRoot) {
    struct Row {
        Entry entry;
        uint32_t divider;
        double sigma;
    };
    // Entries read input index 6 on range 3. Averaging n divides sigma by √n: 16 gives 0.01/4, and
    // 4 gives the differential sigma √0.0005 ≈ 0.0224 halved. In every row the averaging count is
    // no larger than the divider.
    const Row rows[] = {
        {{6, 0, 3, 1}, 16, 0.01},
        {{6, 0, 3, 16}, 16, 0.01 / 4},
        {{6, 1, 3, 1}, 16, std::sqrt(0.01 * 0.01 + 0.02 * 0.02)},  // input 7 against input 23
        {{6, 1, 3, 4}, 4, std::sqrt(0.01 * 0.01 + 0.02 * 0.02) / 2},
    };
    constexpr uint32_t kWords = 40000;
    for (const Row& row : rows) {
        const auto volts = Measure({row.entry}, row.divider, kWords, Board().adcCoef.data());
        double sum = 0, squares = 0;
        for (double v : volts) sum += v;
        const double mean = sum / kWords;
        for (double v : volts) squares += (v - mean) * (v - mean);
        // Sample standard deviation with the n−1 denominator.
        const double sigma = std::sqrt(squares / (kWords - 1));
        // Five standard errors of the mean and of the sample sigma.
        EXPECT_NEAR(mean, 0.5, 5 * row.sigma / std::sqrt(double(kWords))) << row.entry.averaging;
        // With 40000 words and sigma 0.01, the bounds are 5·0.01/200 = 2.5e-4 on the mean and
        // 5·0.01/√80000 ≈ 1.8e-4 on sigma.
        EXPECT_NEAR(sigma, row.sigma, 5 * row.sigma / std::sqrt(2.0 * kWords)) << row.entry.averaging;
    }
}

TEST_F(Signals, TheSameSeedReplaysTheSameWordsAndAnotherSeedDoesNot) {
    // Opens a fresh handle on whatever bench is installed, configures three raw channels (two of
    // them noisy) without coefficients, starts, and returns the first 3000 words.
    const auto words = [&] {
        Handle h;
        EXPECT_EQ(P210_Open(h, Board().serial.c_str()), 0);
        ConfigureAdc(h, {{6, 0, 3, 1}, {6, 1, 3, 2}, {9, 0, 0, 1}}, 10, nullptr);
        EXPECT_EQ(Z210_StreamsEnable(h, Z210_STREAM_ADC), 0);
        EXPECT_EQ(Z210_StreamsStart(h), 0);
        std::vector<uint32_t> received(3000);
        EXPECT_EQ(Z210_Recv(h, received.data(), 3000, 0), 3000);
        return received;
    };
    // h_ is closed first, and each Install precedes a call to words(), so each capture starts from
    // a newly installed bench.
    Z210_Close(h_);
    Install(bench_);
    const auto first = words();
    Install(bench_);
    EXPECT_EQ(words(), first) << "a new bench with the same seed";

    bench_.devices[0].noiseSeed += 1;
    Install(bench_);
    const auto other = words();
    size_t equal = 0;
    // Counts positions where the two runs agree. Fewer than a tenth may match once the seed
    // differs.
    for (size_t i = 0; i < first.size(); ++i) equal += other[i] == first[i];
    EXPECT_LT(equal, first.size() / 10) << "another seed, other noise";
}

// Two logical channels, so three received words come as channels 0, 1, 0. The conversion tracks
// which channel it expects next across calls.
TEST_F(Signals, ConversionChecksTheLogicalChannelOrder) {
    ConfigureAdc(h_, {{2, 0, 0, 1}, {3, 0, 0, 1}}, 10, nullptr);
    ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC), 0);
    ASSERT_EQ(Z210_StreamsStart(h_), 0);
    uint32_t words[3];
    ASSERT_EQ(Z210_Recv(h_, words, 3, 0), 3);
    uint32_t next = 99;
    ASSERT_EQ(Z210_GetNextExpectedLchNum(h_, &next), 0);
    EXPECT_EQ(next, 0u);
    double volts[3];
    uint32_t count = 1;
    // Converting one word (channel 0) moves the expectation to channel 1.
    ASSERT_EQ(Z210_ProcessAdcData(h_, words, volts, &count, 1), 0);
    ASSERT_EQ(Z210_GetNextExpectedLchNum(h_, &next), 0);
    EXPECT_EQ(next, 1u);
    count = 2;
    // The same buffer starts again at words[0], a channel-0 word, while channel 1 is expected. The
    // call fails and reports zero converted.
    EXPECT_EQ(Z210_ProcessAdcData(h_, words, volts, &count, 1), Z210_ERR_CHANNEL_ORDER) << "channel 0 again";
    EXPECT_EQ(count, 0u);

    uint32_t digitalCount = 5, adcCount = 2;
    double adc[2];
    // Starting at words + 1 gives channels 1, 0, which match the expectation, so both convert. No
    // digital words are present, so digitalCount is set to 0 from 5.
    ASSERT_EQ(Z210_ProcessData(h_, words + 1, 2, 1, adc, &adcCount, nullptr, &digitalCount), 0);
    EXPECT_EQ(adcCount, 2u);
    EXPECT_EQ(digitalCount, 0u);
}

// A counter input: the raw code of each conversion is its channel's conversion number from the
// term's first code, whatever the range, averaging, pair, calibration or other terms; it wraps at
// the full range, and after the ADC stream was off it goes on from the conversion it resumes at.
class Counters : public Signals {
protected:
    // Closes the handle Signals opened and adds counter inputs. Index 10 starts 5 codes below the
    // wrap, so its code reaches 0 at frame 5. Index 11 mixes a 3 V level into its counter, and
    // index 27, its pair, runs its own counter from 1000. It then reinstalls the bench and reopens
    // h_.
    void SetUp() override {
        Signals::SetUp();
        Z210_Close(h_);
        auto& inputs = bench_.devices[0].inputs;
        inputs[10] = {{{Kind::Counter, double(z210sim::kCounterCodes - 5), 0, 0, 0}}};
        inputs[11] = {{{Kind::Constant, 3.0, 0, 0, 0}, {Kind::Counter, 7, 0, 0, 0}}};
        inputs[27] = {{{Kind::Counter, 1000, 0, 0, 0}}};  // the pair of input 12: not its counter
        Install(bench_);
        ASSERT_EQ(P210_Open(h_, Board().serial.c_str()), 0);
    }
    // Receives `frames` frames of `channels` words and returns their raw codes.
    std::vector<int32_t> Codes(uint32_t frames, uint32_t channels) {
        std::vector<uint32_t> words(frames * channels);
        EXPECT_EQ(Z210_Recv(h_, words.data(), static_cast<uint32_t>(words.size()), 0),
                  static_cast<int32_t>(words.size()));
        std::vector<int32_t> codes;
        // Shifting left by 8 drops the top byte (the logical channel number), and the signed shift
        // right sign-extends the low 24 bits. A low part of 0xFFFFFF therefore gives −1.
        for (uint32_t word : words) codes.push_back(static_cast<int32_t>(word << 8) >> 8);
        return codes;
    }
};

TEST_F(Counters, EachConversionCarriesItsChannelsCountAndTheCountGoesOnAfterAPause) {
    struct Row {
        uint32_t mode, averaging, divider, delay;
    };
    // Rows vary mode, averaging, divider and interframe delay. Row {0, 1, 1, 0} converts at the
    // full 2 MHz with no gaps between frames.
    const Row rows[] = {{0, 1, 1, 0}, {0, 8, 10, 3}, {1, 4, 5, 0}};
    constexpr uint32_t kFrames = 3000;
    for (const Row& row : rows) {
        // Frame: counter input 10 on the 0.2 V range, input 3 raw on the 10 V range, and the
        // counter-plus-level input 11. The row's mode and averaging apply to both counters.
        ConfigureAdc(h_, {{10, row.mode, 5, row.averaging}, {2, 0, 0, 1}, {11, row.mode, 0, row.averaging}},
                     row.divider, Board().adcCoef.data());
        ASSERT_EQ(Z210_SetAdcInterframeDelay(h_, row.delay), 0);
        // The delay is set after ConfigureAdc, and Z210_Configure follows it before the start, the
        // same order the stream tests use.
        ASSERT_EQ(Z210_Configure(h_, 0), 0);
        ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC), 0);
        ASSERT_EQ(Z210_StreamsStart(h_), 0);
        const auto codes = Codes(kFrames, 3);
        for (uint32_t f = 0; f < kFrames; ++f) {
            ASSERT_EQ(codes[3 * f], (z210sim::kCounterCodes - 5 + f) % z210sim::kCounterCodes)
                << "mode " << row.mode << ", frame " << f;
            ASSERT_EQ(codes[3 * f + 2], int64_t{7} + f) << "mode " << row.mode << ", frame " << f;
        }
        // Raw code scaled by hand with no calibration, hence the wide tolerance. 1.2345 V on the
        // 10 V range is about 740,700 codes.
        EXPECT_NEAR(codes[1] * 10.0 / 6e6, 1.2345, 0.05) << "a voltage input beside them";

        ASSERT_EQ(Z210_StreamsDisable(h_, Z210_STREAM_ADC), 0);
        std::vector<uint32_t> rest(4096);
        // Disabling the ADC stream leaves already converted words buffered. They must form whole
        // frames and continue input 11's count straight after the 3000 frames.
        const int32_t left = Z210_Recv(h_, rest.data(), 4096, 0);  // what was converted before the pause
        ASSERT_EQ(left % 3, 0);
        for (int32_t i = 2; i < left; i += 3)
            ASSERT_EQ(static_cast<int32_t>(rest[i] << 8) >> 8, int64_t{7} + kFrames + i / 3);
        ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC), 0);
        const auto resumed = Codes(100, 3);
        // Frames missed during the pause may be skipped, but the first resumed count can't fall
        // below the last one drained. After it, the counts go up by one per frame.
        EXPECT_GE(resumed[2], int64_t{7} + kFrames + left / 3) << "no frame comes twice";
        for (uint32_t f = 1; f < 100; ++f) ASSERT_EQ(resumed[3 * f + 2], resumed[2] + int32_t(f));
        ASSERT_EQ(Z210_StreamsStop(h_), 0);
    }
}

// A DAC signal read back through the ADC on the bench cable (input 1 = DAC 1, input 2 = DAC 2).
class Loopback : public Signals {
protected:
    static constexpr uint32_t kSamples = 4096;

    // Frame f of the ADC (200 kHz, two channels) samples DAC sample f (100 kHz) on both channels.
    // Averaging n reaches back into sample f - 1 on channel 1 (ticks 20f-n+1..20f), not on channel
    // 2 (ticks 20f+11-n..20f+10).
    double WorstError(bool dacPairs, bool adcPairs, uint32_t averaging = 1) {
        // 100 kHz output matches the frame rate of two ADC channels at divider 10: 2 MHz / 10 / 2.
        double hz = 100000;
        EXPECT_EQ(Z210_SetOutFreq(h_, &hz), 0);
        // Loads the board's DAC scale and offset for both channels only when dacPairs is set.
        for (uint32_t c = 0; dacPairs && c < 2; ++c)
            EXPECT_EQ(Z210_SetDacCoef(h_, c, Board().dacCoef[c].Scale, Board().dacCoef[c].Offset), 0);
        std::vector<double> dac1(kSamples), dac2(kSamples);
        for (uint32_t i = 0; i < kSamples; ++i) {
            dac1[i] = 2.0 * std::sin(2 * M_PI * 1000 * i / hz);
            dac2[i] = -1.5 + std::cos(2 * M_PI * 3000 * i / hz);
        }
        std::vector<uint32_t> words(2 * kSamples);
        // Mask 3 prepares both DAC channels, interleaved into 2·kSamples words.
        EXPECT_EQ(Z210_PrepareData(h_, dac1.data(), dac2.data(), nullptr, kSamples, 3, words.data()), 0);

        ConfigureAdc(h_, {{0, 0, 1, averaging}, {1, 0, 1, averaging}}, 10,
                     adcPairs ? Board().adcCoef.data() : nullptr);
        // Enables the ADC and both DAC streams, leaving out only digital in and out.
        EXPECT_EQ(Z210_StreamsEnable(h_, Z210_STREAMS_ALL & ~(Z210_STREAM_DIN | Z210_STREAM_DOUT)), 0);
        // Preloading is needed before Send can queue DAC words ahead of the start. All 8192 words
        // go in before Z210_StreamsStart.
        EXPECT_EQ(Z210_PreloadStart(h_), 0);
        EXPECT_EQ(Z210_Send(h_, words.data(), 2 * kSamples, 500), static_cast<int32_t>(2 * kSamples));
        EXPECT_EQ(Z210_StreamsStart(h_), 0);
        const auto volts = ReceiveVolts(h_, 2 * kSamples);
        EXPECT_EQ(Z210_StreamsStop(h_), 0);
        double worst = 0;
        // With averaging above 1, frame 0 is skipped because its window reaches before the first
        // DAC sample.
        for (uint32_t f = averaging > 1 ? 1 : 0; f < kSamples; ++f) {
            // Channel 1's window holds one tick of sample f and n−1 ticks of sample f−1. With n =
            // 4, it expects (dac1[f] + 3·dac1[f−1]) / 4. Channel 2's window stays inside sample f.
            const double held = (dac1[f] + (averaging - 1) * (f > 0 ? dac1[f - 1] : 0.0)) / averaging;
            worst = std::max(worst, std::abs(volts[2 * f] - held));
            worst = std::max(worst, std::abs(volts[2 * f + 1] - dac2[f]));
        }
        return worst;
    }
};

TEST_F(Loopback, ADacSineComesBackSampleExactWithTheRightPairs) {
    EXPECT_LT(WorstError(true, true), 1e-4);  // DAC resolution: 1/6000 V per code
}

TEST_F(Loopback, AveragingTakesTheMeanOfTheDacSamplesItSpans) {
    EXPECT_LT(WorstError(true, true, 10), 1e-4);
    EXPECT_LT(WorstError(true, true, 4), 1e-4);
}

TEST_F(Loopback, WithoutThePairsTheLoopbackIsVisiblyWrong) {
    // Without DAC coefficients the loopback misses by over 0.1 V; without ADC coefficients, by
    // over 1 mV.
    EXPECT_GT(WorstError(false, true), 0.1);
    EXPECT_GT(WorstError(true, false), 1e-3);
}

}  // namespace
}  // namespace z210test
