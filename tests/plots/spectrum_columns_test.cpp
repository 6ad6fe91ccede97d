// The spectrum's levels in dBV and its reduction to the largest bin per column of a linear or
// logarithmic frequency axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "spectrum_columns.h"

namespace {

using z210::plots::FrequencyAxis;
using z210::plots::SpectrumPoint;

// BinDbv divides the magnitude by the window gain. It takes a bin above 0 as a peak amplitude and
// divides it by √2 for RMS, and takes bin 0 as a DC level whose sign is dropped; then it applies
// 20·log10 of the volts. So 0.1√2 at bin 9 gives 0.1 V, −20 dBV, and −10 V at bin 0 gives 20 dBV.
// Zero magnitude, zero gain and a level far below 1 V all give kDbvFloor.
TEST(SpectrumLevels, DbvOfBins) {
    struct Case {
        const char* what;
        size_t bin;
        double magnitude, gain, dbv;
    };
    const double root2 = std::sqrt(2.0);
    const Case cases[] = {
        {"a sine of 1 V RMS, no window", 5, root2, 1.0, 0.0},
        {"a sine of 1 V RMS through a window of gain 0.25", 5, root2 * 0.25, 0.25, 0.0},
        {"a sine of 0.1 V RMS", 9, 0.1 * root2, 1.0, -20.0},
        {"a DC level of 1 V", 0, 1.0, 1.0, 0.0},
        {"a DC level of -10 V", 0, -10.0, 1.0, 20.0},
        {"silence", 3, 0.0, 0.3, z210::plots::kDbvFloor},
        {"below the floor", 3, 1e-15, 1.0, z210::plots::kDbvFloor},
        {"no window gain", 3, 1.0, 0.0, z210::plots::kDbvFloor},
    };
    for (const Case& c : cases) EXPECT_NEAR(z210::plots::BinDbv(c.bin, c.magnitude, c.gain), c.dbv, 1e-12) << c.what;
}

// Each column's largest bin, by brute force over the same edges of frequency.
void ExpectColumnMaxima(const std::vector<double>& x, FrequencyAxis axis, size_t columns, const std::string& what) {
    // Bins lie 10 Hz apart, so each point's hz divided by 10 recovers its bin below.
    const double binHz = 10.0, gain = 0.3;
    const auto points = z210::plots::DecimateSpectrum(x, binHz, gain, axis, columns);
    // Bins below FirstShownBin get no column, since bin 0 has no place on a log axis.
    const size_t first = z210::plots::FirstShownBin(axis);
    const double from = static_cast<double>(first), to = static_cast<double>(x.size() - 1);
    // The column edges are recomputed here as the bin's share of the shown range, linear in the
    // bin or in its logarithm, times the column count. With first bin 1, last bin 100 and 10 log
    // columns, bin 10 gives ln 10 / ln 100 = 0.5, which is column 5. The 1e-9 keeps a bin on an
    // edge from dropping back by rounding, and min puts the last bin in the last column.
    const auto columnOf = [&](size_t k) {
        const double part = axis == FrequencyAxis::Linear ? (static_cast<double>(k) - from) / (to - from)
                                                          : std::log(static_cast<double>(k) / from) / std::log(to / from);
        return std::min(static_cast<size_t>(part * static_cast<double>(columns) + 1e-9), columns - 1);
    };
    // -1 marks a column that no bin reaches; the columns reached give the count of points
    // DecimateSpectrum must return.
    std::vector<double> best(columns, -1);
    for (size_t k = first; k < x.size(); ++k) best[columnOf(k)] = std::max(best[columnOf(k)], z210::plots::BinVolts(k, x[k], gain));
    size_t expected = 0;
    for (const double b : best) expected += b >= 0;
    ASSERT_EQ(points.size(), expected) << what;
    // The points must come in rising frequency, each the largest bin of its column and carrying
    // that bin's own dBV.
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(points[i - 1].hz, points[i].hz) << what;
        }
        const auto k = static_cast<size_t>(std::lround(points[i].hz / binHz));
        EXPECT_EQ(z210::plots::BinVolts(k, x[k], gain), best[columnOf(k)]) << what << " bin " << k;
        EXPECT_DOUBLE_EQ(points[i].dbv, z210::plots::BinDbv(k, x[k], gain)) << what;
    }
}

TEST(SpectrumColumns, KeepsTheLargestBinOfEachColumn) {
    // A fixed seed makes a failing case repeat.
    std::mt19937_64 random(5);
    std::exponential_distribution<double> level(10.0);
    for (const FrequencyAxis axis : {FrequencyAxis::Linear, FrequencyAxis::Log}) {
        // The bin counts run from 2, fewer than any column count but 1, to 65536, far more; a
        // single column reduces the whole spectrum to one point.
        for (const size_t bins : {2u, 7u, 512u, 65536u}) {
            for (const size_t columns : {1u, 100u, 900u}) {
                std::vector<double> x(bins);
                for (double& v : x) v = level(random);
                x[bins / 3] = 5.0;  // a peak
                const std::string what = (axis == FrequencyAxis::Linear ? "linear, " : "log, ") + std::to_string(bins) +
                                         " bins, " + std::to_string(columns) + " columns";
                ExpectColumnMaxima(x, axis, columns, what);
                const auto points = z210::plots::DecimateSpectrum(x, 10.0, 0.3, axis, columns);
                const bool peakShown = std::any_of(points.begin(), points.end(), [&](const SpectrumPoint& p) {
                    return std::lround(p.hz / 10.0) == static_cast<long>(bins / 3);
                });
                // The peak must survive the reduction unless it lies below the first shown bin, as
                // with 2 bins, where it is bin 0.
                EXPECT_TRUE(peakShown || bins / 3 < z210::plots::FirstShownBin(axis)) << what;
            }
        }
    }
}

// With 1000 columns for 5 bins, every shown bin keeps its own point, at 100 Hz times its bin.
TEST(SpectrumColumns, FewerBinsThanColumnsKeepsEveryShownBin) {
    const std::vector<double> x{0.5, 0.1, 0.2, 0.05, 0.3};
    for (const FrequencyAxis axis : {FrequencyAxis::Linear, FrequencyAxis::Log}) {
        const auto points = z210::plots::DecimateSpectrum(x, 100.0, 1.0, axis, 1000);
        const size_t first = z210::plots::FirstShownBin(axis);
        ASSERT_EQ(points.size(), x.size() - first);
        for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].hz, 100.0 * static_cast<double>(first + i));
    }
    EXPECT_TRUE(z210::plots::DecimateSpectrum(std::vector<double>{1.0}, 1.0, 1.0, FrequencyAxis::Log, 10).empty())
        << "a log axis has nothing to show of bin 0 alone";
}

}  // namespace
