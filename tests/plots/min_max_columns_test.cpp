// Min/max decimation keeps every column's minimum and maximum: a table of series (spikes, dips,
// NaN, gaps, fewer points than columns), a comparison with a brute-force reduction of random
// series, and the growing trend against the fixed columns it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "min_max_columns.h"
#include "trend_decimator.h"

namespace {

using z210::plots::TrendPoint;

// NaN marks a missing reading, which the decimation is expected to skip, like an infinity.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Places values at t = 0, step, 2 step and so on; for example, {3, 1, 2} gives (0,3), (1,1),
// (2,2).
std::vector<TrendPoint> Series(std::initializer_list<double> values, double step = 1.0) {
    std::vector<TrendPoint> points;
    double t = 0;
    for (const double v : values) {
        points.push_back({t, v});
        t += step;
    }
    return points;
}

// Compares exactly, because decimation must hand back the given points themselves, not recomputed
// ones.
void ExpectPoints(const std::vector<TrendPoint>& actual, const std::vector<TrendPoint>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].t, expected[i].t) << what << " point " << i;
        EXPECT_EQ(actual[i].v, expected[i].v) << what << " point " << i;
    }
}

TEST(DecimateMinMax, KeepsEachColumnsMinimumAndMaximumInTimeOrder) {
    struct Case {
        const char* what;
        std::vector<TrendPoint> points;
        double t0, t1;
        size_t columns;
        std::vector<TrendPoint> expected;
    };
    // For two columns, t1 = 7.999 gives a width of 3.9995, so t = 4 falls in column 1. In "t1 in
    // the last column", the width is 2 and t = 4 would be column 2, so it joins column 1. That
    // column holds (2,3), (3,4) and (4,5), and its minimum and maximum are the first and last of
    // these. Column 0 keeps both of its points.
    const Case cases[] = {
        {"a spike inside a flat column", Series({1, 1, 1, 9, 1, 1, 1, 1}), 0, 8, 1, {{0, 1}, {3, 9}}},
        {"a dip after the maximum", Series({5, 6, 7, -3, 5, 5}), 0, 6, 1, {{2, 7}, {3, -3}}},
        {"two columns, a spike each", Series({0, 4, 0, 0, 0, -4, 0, 0}), 0, 7.999, 2,
         {{0, 0}, {1, 4}, {4, 0}, {5, -4}}},
        {"fewer points than columns: all kept", Series({3, 1, 2}), 0, 2, 10, Series({3, 1, 2})},
        {"NaN skipped", Series({1, kNaN, 5, kNaN}), 0, 3, 1, {{0, 1}, {2, 5}}},
        {"infinite value skipped", Series({2, std::numeric_limits<double>::infinity(), 3}), 0, 2, 1, {{0, 2}, {2, 3}}},
        {"a gap leaves its columns empty", {{0, 1}, {1, 2}, {8, 7}, {9, 6}}, 0, 10, 5, {{0, 1}, {1, 2}, {8, 7}, {9, 6}}},
        {"equal values: the first one", Series({4, 4, 4, 4}), 0, 4, 1, {{0, 4}}},
        {"t1 in the last column", Series({1, 2, 3, 4, 5}), 0, 4, 2, {{0, 1}, {1, 2}, {2, 3}, {4, 5}}},
        {"points outside [t0, t1] left out", Series({9, 1, 2, 9}), 1, 2, 1, {{1, 1}, {2, 2}}},
        {"all in one instant", {{5, 1}, {5, 3}, {5, 2}}, 5, 5, 4, {{5, 1}, {5, 3}}},
        {"no column", Series({1, 2}), 0, 1, 0, {}},
    };
    for (const Case& c : cases)
        ExpectPoints(z210::plots::DecimateMinMax(c.points, c.t0, c.t1, c.columns), c.expected, c.what);
}

// What each column must show: its minimum and maximum value (of the plottable points).
std::vector<std::pair<double, double>> ColumnExtremes(const std::vector<TrendPoint>& points, double t0, double t1,
                                                      size_t columns) {
    // NaN stands for "no point yet"; the first finite value sets both extremes of its column.
    std::vector<std::pair<double, double>> extremes(columns, {kNaN, kNaN});
    // Points are placed with ColumnOf at this width. A point at t1 gets index columns, so it is
    // clamped into the last column.
    const double width = (t1 - t0) / static_cast<double>(columns);
    for (const TrendPoint& p : points) {
        if (!std::isfinite(p.v)) continue;
        const size_t c = std::min(z210::plots::ColumnOf(p.t, t0, width), columns - 1);
        auto& [lo, hi] = extremes[c];
        lo = std::isnan(lo) ? p.v : std::min(lo, p.v);
        hi = std::isnan(hi) ? p.v : std::max(hi, p.v);
    }
    return extremes;
}

// Checks a reduction against the rules. Points must be in time order and copied from the input.
// Each column must show exactly the input's extremes there, and empty columns must stay empty.
void ExpectColumnsKept(const std::vector<TrendPoint>& points, const std::vector<TrendPoint>& reduced, double t0,
                       double t1, size_t columns, const std::string& what) {
    const auto expected = ColumnExtremes(points, t0, t1, columns);
    std::vector<std::pair<double, double>> shown(columns, {kNaN, kNaN});
    const double width = (t1 - t0) / static_cast<double>(columns);
    for (size_t i = 0; i < reduced.size(); ++i) {
        if (i > 0) {
            ASSERT_LE(reduced[i - 1].t, reduced[i].t) << what << ": time order";
        }
        // An exact match on time and value is required: only given points may appear, never
        // interpolated ones.
        const auto found = std::find_if(points.begin(), points.end(), [&](const TrendPoint& p) {
            return p.t == reduced[i].t && p.v == reduced[i].v;
        });
        ASSERT_NE(found, points.end()) << what << ": a point that was not given";
        const size_t c = std::min(z210::plots::ColumnOf(reduced[i].t, t0, width), columns - 1);
        auto& [lo, hi] = shown[c];
        lo = std::isnan(lo) ? reduced[i].v : std::min(lo, reduced[i].v);
        hi = std::isnan(hi) ? reduced[i].v : std::max(hi, reduced[i].v);
    }
    for (size_t c = 0; c < columns; ++c) {
        if (std::isnan(expected[c].first)) {
            EXPECT_TRUE(std::isnan(shown[c].first)) << what << ": column " << c << " has no point";
            continue;
        }
        EXPECT_EQ(shown[c].first, expected[c].first) << what << ": column " << c << " minimum";
        EXPECT_EQ(shown[c].second, expected[c].second) << what << ": column " << c << " maximum";
    }
    // At most two points per column: its minimum and its maximum, or one point when they are the
    // same.
    EXPECT_LE(reduced.size(), 2 * columns) << what;
}

TEST(DecimateMinMax, AgreesWithABruteForceReductionOfRandomSeries) {
    // A fixed seed makes a failing round reproduce.
    std::mt19937_64 random(24);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_int_distribution<size_t> sizes(1, 5000), columnCounts(1, 1500);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 40; ++round) {
        std::vector<TrendPoint> points(sizes(random));
        double t = 0;
        for (TrendPoint& p : points) {
            // About one step in 100 is a gap of up to 50 s. About 2% of values are NaN, and about
            // 0.5% are scaled by 1000 to make spikes.
            t += unit(random) < 0.01 ? 50 * unit(random) : unit(random);  // now and then a gap
            p = {t, unit(random) < 0.02 ? kNaN : noise(random) * (unit(random) < 0.005 ? 1000 : 1)};
        }
        const size_t columns = columnCounts(random);
        // The range runs from the first to the last time, so the last point lands exactly at t1
        // and tests the clamping.
        const double t0 = points.front().t, t1 = points.back().t;
        ExpectColumnsKept(points, z210::plots::DecimateMinMax(points, t0, t1, columns), t0, t1, columns,
                          "round " + std::to_string(round));
    }
}

TEST(TrendDecimator, GrowingTrendEqualsTheFixedColumnsOfItsWidth) {
    std::mt19937_64 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    // Both the column counts and the point counts range from 1 to far more than the other, so both
    // sparse and dense columns occur.
    for (const size_t columns : {1u, 3u, 640u, 1000u}) {
        for (const size_t count : {1u, 5u, 999u, 20000u}) {
            z210::plots::TrendDecimator decimator(columns);
            std::vector<TrendPoint> points;
            for (size_t i = 0; i < count; ++i) {
                // Quarter seconds from 100 s: exact in binary, as the column edges are.
                points.push_back({100 + 0.25 * static_cast<double>(i), i % 97 == 0 ? kNaN : noise(random)});
                decimator.Add(points.back());
            }
            std::vector<TrendPoint> reduced;
            decimator.AppendPoints(reduced);
            // The decimator chooses its own start and width. t1 is rebuilt from them so its
            // columns can be checked as fixed ones.
            const double t0 = decimator.Start();
            const double t1 = t0 + decimator.Width() * static_cast<double>(columns);
            const std::string what = std::to_string(count) + " points in " + std::to_string(columns) + " columns";
            ExpectColumnsKept(points, reduced, t0, t1, columns, what);
            // Once the columns have widened past the initial width, the last point must sit in the
            // second half of them.
            if (decimator.Width() > z210::plots::TrendDecimator::kInitialWidth) {
                EXPECT_GE(z210::plots::ColumnOf(points.back().t, t0, decimator.Width()), columns / 2)
                    << what << ": the columns are at least half used";
            }
        }
    }
}

TEST(TrendDecimator, SaysWhetherAPointChangedTheReducedTrend) {
    struct Step {
        TrendPoint p;
        bool changed;
    };
    // Two columns of 1/1024 s from t = 0, then wider ones.
    const double w = z210::plots::TrendDecimator::kInitialWidth;
    // With 2 columns of width w from 0, 1.2w lands in column 1. 2.5w lies beyond 2w, so the
    // columns must widen, which changes the reduced trend.
    const Step steps[] = {
        {{0, 5}, true},              // the first point
        {{0.2 * w, 5}, false},       // equal to both extremes
        {{0.4 * w, 3}, true},        // a new minimum
        {{0.6 * w, 4}, false},       // between them
        {{0.8 * w, kNaN}, false},    // no reading
        {{1.2 * w, 4}, true},        // a new column
        {{2.5 * w, 4}, true},        // beyond the columns: they widen
        {{2.6 * w, 4}, false},
    };
    z210::plots::TrendDecimator decimator(2);
    for (size_t i = 0; i < std::size(steps); ++i) {
        std::vector<TrendPoint> before, after;
        decimator.AppendPoints(before);
        EXPECT_EQ(decimator.Add(steps[i].p), steps[i].changed) << "step " << i;
        decimator.AppendPoints(after);
        // Only a "no change" answer is checked against the output, since a point may change the
        // trend without changing these points.
        const bool same = before.size() == after.size() &&
                          std::equal(before.begin(), before.end(), after.begin(), [](TrendPoint a, TrendPoint b) {
                              return a.t == b.t && a.v == b.v;
                          });
        if (!steps[i].changed) {
            EXPECT_TRUE(same) << "step " << i << ": unchanged as it says";
        }
    }
}

TEST(TrendDecimator, ResetForgetsThePoints) {
    z210::plots::TrendDecimator decimator(4);
    for (const TrendPoint& p : Series({1, 2, 3})) decimator.Add(p);
    // Reset also sets the column count to 8, which Columns reports afterwards.
    decimator.Reset(8);
    EXPECT_TRUE(decimator.Empty());
    std::vector<TrendPoint> reduced;
    decimator.AppendPoints(reduced);
    EXPECT_TRUE(reduced.empty());
    // Only the point added after the reset comes out, so nothing from before the reset survives.
    decimator.Add({50, 7});
    decimator.AppendPoints(reduced);
    ExpectPoints(reduced, {{50, 7}}, "one point after the reset");
    EXPECT_EQ(decimator.Columns(), 8u);
}

}  // namespace
