// The one-pass statistics against a two-pass long-double reference, on series where a naive
// sum of squares loses every digit (a large offset with small variation), with NaN left out and
// over-range readings counted.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "running_statistics.h"

namespace {

// Quiet NaN fed as a reading that has no value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// min, max and last are copies of inputs, so they compare exactly; the mean and deviation are kept
// in long double.
struct Reference {
    size_t count = 0;
    double min = 0, max = 0, last = 0;
    long double mean = 0, stdDev = 0;
};

// The first pass takes min, max, last and the sum, skipping NaN; the second sums squared
// deviations from the mean, giving the sample deviation over n - 1.
Reference TwoPass(const std::vector<double>& values) {
    Reference r;
    long double sum = 0;
    for (const double v : values) {
        if (std::isnan(v)) continue;
        r.min = r.count == 0 ? v : std::min(r.min, v);
        r.max = r.count == 0 ? v : std::max(r.max, v);
        r.last = v;
        sum += v;
        ++r.count;
    }
    // With no values every field stays zero, and the running statistics must report the same.
    if (r.count == 0) return r;
    r.mean = sum / r.count;
    long double squares = 0;
    for (const double v : values)
        if (!std::isnan(v)) squares += (v - r.mean) * (v - r.mean);
    // Fewer than two values give a deviation of 0.
    r.stdDev = r.count < 2 ? 0 : std::sqrt(squares / (r.count - 1));
    return r;
}

std::vector<double> Noise(size_t n, double offset, double sigma, unsigned seed) {
    // Seeded, so each case holds the same values on every run.
    std::mt19937_64 random(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    std::vector<double> values(n);
    for (double& v : values) v = offset + noise(random);
    return values;
}

TEST(RunningStatistics, AgreesWithTheTwoPassReference) {
    struct Case {
        const char* what;
        std::vector<double> values;
    };
    std::vector<double> withGaps = Noise(1000, 2.5, 0.1, 3);
    // Every seventh value from index 0 becomes NaN: 143 of 1000, leaving 857.
    for (size_t i = 0; i < withGaps.size(); i += 7) withGaps[i] = kNaN;
    const Case cases[] = {
        {"none", {}},
        {"one value", {-4.25}},
        {"a constant", std::vector<double>(500, 0.123456789)},
        {"two values", {1.0, 3.0}},
        {"negative and positive", {-5, 3, -1, 8, 0, -2}},
        {"noise", Noise(10000, 0.0, 1.0, 1)},
        {"large offset, small variation", Noise(100000, 1e9, 1e-3, 2)},
        {"NaN left out", withGaps},
        {"a spike", {1, 1, 1, 1, 1e6, 1, 1}},
    };
    for (const Case& c : cases) {
        z210::plots::RunningStatistics statistics;
        for (const double v : c.values) statistics.Add(v, false);
        const Reference r = TwoPass(c.values);
        EXPECT_EQ(statistics.Count(), r.count) << c.what;
        EXPECT_EQ(statistics.Min(), r.min) << c.what;
        EXPECT_EQ(statistics.Max(), r.max) << c.what;
        EXPECT_EQ(statistics.Last(), r.last) << c.what;
        // Tolerances scale with the largest magnitude; the 1e-300 floor keeps them above zero for
        // all-zero cases such as "none".
        const double scale = std::max({std::fabs(r.max), std::fabs(r.min), 1e-300});
        // For the 1e9 offset, 1e-14 · 1e9 allows 1e-5 on the mean.
        EXPECT_NEAR(statistics.Mean(), static_cast<double>(r.mean), 1e-14 * scale) << c.what;
        // The deviation must agree to nine relative digits, about 1e-12 on a 1e-3 spread, which a
        // naive sum of squares at 1e9 cannot give.
        EXPECT_NEAR(statistics.StdDev(), static_cast<double>(r.stdDev), 1e-9 * static_cast<double>(r.stdDev) + 1e-300)
            << c.what;
    }
}

TEST(RunningStatistics, CountsOverRangeReadingsWithOrWithoutAValue) {
    z210::plots::RunningStatistics statistics;
    statistics.Add(1.0, false);
    // Over-range flags are counted whether or not the value is a number.
    statistics.Add(10.5, true);
    statistics.Add(kNaN, true);
    statistics.Add(2.0, false);
    EXPECT_EQ(statistics.OverRange(), 2u);
    // The NaN reading is left out of Count, so three remain, and the over-range 10.5 still sets
    // Max.
    EXPECT_EQ(statistics.Count(), 3u);
    EXPECT_EQ(statistics.Max(), 10.5) << "an over-range reading's value is one of the readings";
    EXPECT_EQ(statistics.Last(), 2.0);
}

}  // namespace
