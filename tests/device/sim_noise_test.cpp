// The seeded Gaussian source: replay by seed and the normal distribution's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sim_noise.h"

namespace z210test {
namespace {

using z210sim::NoiseSource;

std::vector<double> Draws(uint64_t seed, size_t n) {
    NoiseSource source(seed);
    std::vector<double> draws(n);
    for (double& d : draws) d = source.Gaussian();
    return draws;
}

TEST(NoiseSource, TheSameSeedReplaysBitForBitAndAnotherSeedDiffers) {
    const auto first = Draws(0x5eed0001, 10000);
    EXPECT_EQ(first, Draws(0x5eed0001, 10000));
    const auto other = Draws(0x5eed0002, 10000);
    size_t equal = 0;
    for (size_t i = 0; i < first.size(); ++i) equal += first[i] == other[i];
    EXPECT_EQ(equal, 0u);
}

double NormalBelow(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// A million draws against the standard normal distribution: mean and sigma within five
// standard errors, and a chi-square over bins 0.1 wide from -5 to 5 (plus the two outer ones)
// below its mean plus five standard deviations. The bins resolve the ziggurat's wedges and its
// tail beyond 3.44, where a wrong acceptance rule shows as a chi-square of several hundred.
TEST(NoiseSource, DrawsFollowTheStandardNormalDistribution) {
    constexpr size_t kDraws = 1'000'000;
    constexpr int kBins = 100;
    constexpr double kFirst = -5.0, kWidth = 0.1;
    const auto draws = Draws(7, kDraws);
    double sum = 0, squares = 0;
    std::vector<double> counts(kBins + 2);  // below kFirst, the bins, above the last
    for (double d : draws) {
        sum += d;
        squares += d * d;
        const double bin = std::clamp(std::floor((d - kFirst) / kWidth), -1.0, double(kBins));
        counts[static_cast<size_t>(bin + 1)] += 1;
    }
    const double mean = sum / kDraws;
    EXPECT_NEAR(mean, 0.0, 5.0 / std::sqrt(double(kDraws)));
    EXPECT_NEAR(std::sqrt(squares / kDraws - mean * mean), 1.0, 5.0 / std::sqrt(2.0 * kDraws));

    double chiSquare = 0;
    for (int b = -1; b <= kBins; ++b) {
        const double low = b < 0 ? -INFINITY : kFirst + b * kWidth;
        const double high = b == kBins ? INFINITY : kFirst + (b + 1) * kWidth;
        const double expected = (NormalBelow(high) - NormalBelow(low)) * kDraws;
        const double observed = counts[static_cast<size_t>(b + 1)];
        chiSquare += (observed - expected) * (observed - expected) / expected;
    }
    const double freedom = kBins + 1;
    EXPECT_LT(chiSquare, freedom + 5 * std::sqrt(2 * freedom));
}

}  // namespace
}  // namespace z210test
