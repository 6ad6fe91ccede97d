// The synthesis of the generator's samples: constants, sines against an exact long-double
// yardstick at any index of the run, the first samples against a running time, and a signal type
// without a signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "dac/core/dac_synthesis.h"
#include "sine_reference.h"

namespace {

using z210::DacChannelSetup;
using z210::kConstantSignal;
using z210::kSineSignal;

DacChannelSetup Sine(double fKHz, double amplitude, double offset) {
    return {true, kSineSignal, 0.0, amplitude, fKHz, offset};
}

// The largest |sample - reference| over samples first .. first + count - 1.
double WorstError(const DacChannelSetup& setup, double dacFreqHz, uint64_t first, size_t count) {
    std::vector<double> out(count);
    EXPECT_TRUE(z210::SynthesizeChannel(setup, 0, dacFreqHz, first, out).Ok());
    const double dt = 1000.0 / dacFreqHz;
    long double worst = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto reference = z210test::ReferenceSample(first + i, setup.sineFreqKHz, dt, setup.amplitude, setup.offset);
        if (!reference) {
            ADD_FAILURE() << "no exact reference for " << setup.sineFreqKHz << " kHz at " << dacFreqHz << " Hz";
            return INFINITY;
        }
        worst = std::max(worst, std::fabs(static_cast<long double>(out[i]) - *reference));
    }
    return static_cast<double>(worst);
}

TEST(Synthesis, AConstantFillsTheBlock) {
    std::vector<double> out(z210::kDacBlockSamples, -99.0);
    const DacChannelSetup constant{true, kConstantSignal, -1.234, 3.0, 1.0, 0.5};
    ASSERT_TRUE(z210::SynthesizeChannel(constant, 1, 1e6, 123456789, out).Ok());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == -1.234; }));
}

TEST(Synthesis, ASignalTypeWithoutASignalWritesNothingAndSaysSo) {
    for (const int type : {-1, 2}) {
        for (const int channel : {0, 1}) {
            std::vector<double> out(16, 7.0);
            const DacChannelSetup setup{true, type, 1.0, 1.0, 1.0, 0.0};
            const z210::SynthesisResult result = z210::SynthesizeChannel(setup, channel, 1e6, 0, out);
            EXPECT_EQ(result.error, "Не могу сформировать сигнал ЦАП для канала " + std::to_string(channel + 1) +
                                        ": неизвестный тип сигнала!");
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == 7.0; })) << type;
        }
    }
}

// The first samples equal sin(2 pi f t) * A + O with t advanced by dt per sample. (That running
// time's own rounding passes 1e-12 V after a few hundred samples of a 400 kHz sine.)
TEST(Synthesis, TheFirstSamplesFollowTheRunningTime) {
    struct Case {
        double fKHz, dacFreqHz, amplitude, offset;
    };
    const Case cases[] = {{1.0, 1e6, 5.0, 0.0},   {400.0, 1e6, 3.5, -1.0}, {0.002, 100000.0, 1.0, 0.25},
                          {123.456, 2e6 / 3, 2.0, 0.5}};
    constexpr size_t kCount = 64;
    for (const Case& c : cases) {
        std::vector<double> out(kCount);
        ASSERT_TRUE(z210::SynthesizeChannel(Sine(c.fKHz, c.amplitude, c.offset), 0, c.dacFreqHz, 0, out).Ok());
        const double dt = 1000.0 / c.dacFreqHz;
        double timeMs = 0;
        for (size_t i = 0; i < kCount; ++i, timeMs += dt)
            ASSERT_NEAR(out[i], std::sin(6.283185307179586 * c.fKHz * timeMs) * c.amplitude + c.offset, 1e-12)
                << c.fKHz << " kHz at " << c.dacFreqHz << " Hz, sample " << i;
    }
}

// Far into a run the phase is still exact: 10^12 samples are 11.6 days at 1 MHz, where a running
// time in double precision would be off by about 1e-4 of a cycle.
TEST(Synthesis, NoDriftAtSampleIndexTenToTheTwelfth) {
    const double amplitude = 5.0;
    for (const double fKHz : {1.0, 0.7, 399.99, 12.3456789}) {
        const DacChannelSetup setup = Sine(fKHz, amplitude, 0.1);
        EXPECT_LT(WorstError(setup, 1e6, 1000000000000ull, 4096), 1e-12 * amplitude) << fKHz;
    }
}

// Random sines at random places of a run, block boundaries included: every sample within
// 1e-12 of the amplitude of the exact value.
TEST(Synthesis, RandomSinesMatchTheExactReferenceEverywhere) {
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> frequency(0.001, 400.0);
    std::uniform_real_distribution<double> amplitude(0.01, 5.0);
    std::uniform_real_distribution<double> offset(-2.0, 2.0);
    const double rates[] = {1e6, 2e6 / 3, 100000.0, 1e6 / 7};
    const uint64_t firsts[] = {0, z210::kDacBlockSamples - 100, 5 * uint64_t{z210::kDacBlockSamples} - 3,
                               (uint64_t{1} << 40) + 12345, 987654321987654ull, (uint64_t{1} << 63) + 1};
    for (int trial = 0; trial < 24; ++trial) {
        const DacChannelSetup setup = Sine(frequency(random), amplitude(random), offset(random));
        const double rate = rates[trial % std::size(rates)];
        const uint64_t first = firsts[trial % std::size(firsts)];
        EXPECT_LT(WorstError(setup, rate, first, 2048), 1e-12 * setup.amplitude)
            << setup.sineFreqKHz << " kHz at " << rate << " Hz from sample " << first;
    }
}

// A whole block in one call, and the same samples made in pieces at their own indices, agree:
// blocks continue without a phase jump.
TEST(Synthesis, PiecesOfARunJoinWithoutAJump) {
    const DacChannelSetup setup = Sine(3.21, 2.5, 0.0);
    const size_t total = 3 * size_t{z210::kDacBlockSamples} / 2;
    std::vector<double> whole(total);
    ASSERT_TRUE(z210::SynthesizeChannel(setup, 0, 1e6, 42, whole).Ok());
    const size_t cuts[] = {0, 1000, z210::kDacBlockSamples - 1, z210::kDacBlockSamples + 5, total};
    for (size_t k = 0; k + 1 < std::size(cuts); ++k) {
        std::vector<double> piece(cuts[k + 1] - cuts[k]);
        ASSERT_TRUE(z210::SynthesizeChannel(setup, 0, 1e6, 42 + cuts[k], piece).Ok());
        for (size_t i = 0; i < piece.size(); ++i)
            ASSERT_NEAR(piece[i], whole[cuts[k] + i], 1e-13) << "piece " << k << " sample " << i;
    }
}

TEST(Synthesis, ZeroAndNegativeFrequencies) {
    std::vector<double> out(64);
    ASSERT_TRUE(z210::SynthesizeChannel(Sine(0.0, 3.0, 0.75), 0, 1e6, 99, out).Ok());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == 0.75; }));

    std::vector<double> negative(64);
    ASSERT_TRUE(z210::SynthesizeChannel(Sine(-2.5, 3.0, 0.0), 0, 1e6, 1000, negative).Ok());
    for (size_t i = 0; i < negative.size(); ++i)
        EXPECT_NEAR(negative[i], -static_cast<double>(*z210test::ReferenceSample(1000 + i, 2.5, 0.001, 3.0, 0.0)),
                    1e-12 * 3.0);
}

}  // namespace
