// Axis ranges on round numbers: the 1-2-5 steps, the value range around the data, the time
// range that grows in steps, the spectrum's axes, decades of a log axis, ticks of a zoomed range;
// and the zoom and pan of a range.
#include <gtest/gtest.h>

#include "axis_scale.h"
#include "view_range.h"

namespace {

using z210::plots::AxisScale;

TEST(AxisScale, NiceStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    const std::pair<double, double> cases[] = {{0.7, 1}, {1, 1}, {1.01, 2}, {2, 2}, {3, 5},
                                               {7.5, 10}, {1000, 1000}, {0.0031, 0.005}, {12e-6, 20e-6}};
    for (const auto& [rough, step] : cases) EXPECT_NEAR(z210::plots::NiceStep(rough), step, step * 1e-12) << rough;
}

TEST(AxisScale, ValueRangeHoldsTheDataOnMultiplesOfItsStep) {
    struct Case {
        double low, high;
        AxisScale scale;
    };
    const Case cases[] = {
        {0.3, 9.6, {0, 10, 2}},
        {-3.2, 4.1, {-4, 6, 2}},
        {999.1, 1000.9, {999, 1001, 0.5}},
        {5, 5, {4.94, 5.06, 0.02}},
        {0, 0, {-0.001, 0.001, 0.0005}},
        {-2000, -1000, {-2000, -1000, 200}},
    };
    for (const Case& c : cases) {
        const AxisScale s = z210::plots::ValueScale(c.low, c.high);
        EXPECT_NEAR(s.min, c.scale.min, 1e-9) << c.low << " " << c.high;
        EXPECT_NEAR(s.max, c.scale.max, 1e-9) << c.low << " " << c.high;
        EXPECT_NEAR(s.step, c.scale.step, 1e-12) << c.low << " " << c.high;
        EXPECT_LE(s.min, c.low);
        EXPECT_GE(s.max, c.high);
    }
}

TEST(AxisScale, TimeRangeGrowsInRoundSpans) {
    struct Case {
        double first, last;
        double max, step;
    };
    const Case cases[] = {
        {0, 0, 1, 0.2}, {0, 0.75, 0.8, 0.1}, {0, 1.1, 1.2, 0.2}, {0, 7, 8, 1},
        {0.75, 100.75, 100.75, 20}, {0.75, 101, 0.75 + 120, 20}, {10, 130, 10 + 120, 20}, {2, 25.9, 2 + 25, 5},
    };
    for (const Case& c : cases) {
        const AxisScale s = z210::plots::TimeScale(c.first, c.last);
        EXPECT_EQ(s.min, c.first);
        EXPECT_NEAR(s.max, c.max, 1e-9) << c.first << " " << c.last;
        EXPECT_NEAR(s.step, c.step, 1e-12) << c.first << " " << c.last;
    }
    // A day of records at one a second: the range changes a few dozen times, not 86400.
    int changes = 0;
    AxisScale previous = z210::plots::TimeScale(0, 0);
    for (int t = 1; t <= 86400; ++t) {
        const AxisScale s = z210::plots::TimeScale(0, t);
        changes += !(s == previous);
        previous = s;
    }
    EXPECT_LT(changes, 60);
}

// Every axis gets ticks on a 1-2-5 step: the spectrum's frequency and level axes of the records
// the page has shown (no 1.95289 kHz, no -37.5 dBV), a zoomed range, and decades on a log axis.
TEST(AxisScale, EveryAxisTicksOnNiceNumbers) {
    struct Case {
        double low, high, ticks;
        AxisScale scale;
    };
    const Case cases[] = {
        {0, 62.49618530273438, 6, {0, 80, 20}},         // frequency, 125 kHz frame
        {0, 9.99755859375, 6, {0, 10, 2}},                // frequency, 20 kHz frame
        {-190, 15.3, 6, {-200, 50, 50}},                 // level, dBV
        {-85.2, 10.1, 6, {-100, 20, 20}},
        {0.01220703125, 250, 6, {0, 250, 50}},
    };
    for (const Case& c : cases) {
        const AxisScale s = z210::plots::NiceScale(c.low, c.high, c.ticks);
        EXPECT_NEAR(s.min, c.scale.min, 1e-9) << c.low << " .. " << c.high;
        EXPECT_NEAR(s.max, c.scale.max, 1e-9) << c.low << " .. " << c.high;
        EXPECT_NEAR(s.step, c.scale.step, 1e-12) << c.low << " .. " << c.high;
        EXPECT_EQ(z210::plots::NiceStep(s.step), s.step) << "the step is itself a nice number";
    }
    const AxisScale zoomed = z210::plots::TicksOver(1.2345, 1.9876, 6);
    EXPECT_EQ(zoomed.min, 1.2345) << "a zoomed range stays as the user left it";
    EXPECT_EQ(zoomed.max, 1.9876);
    EXPECT_NEAR(zoomed.step, 0.2, 1e-15);

    const std::pair<std::pair<double, double>, std::pair<double, double>> logs[] = {
        {{0.0305, 62.5}, {0.01, 100}}, {{1, 1000}, {1, 1000}}, {{0.5, 0.5}, {0.1, 1}}, {{2, 3}, {1, 10}}};
    for (const auto& [data, decades] : logs) {
        const AxisScale s = z210::plots::LogScale(data.first, data.second);
        EXPECT_NEAR(s.min, decades.first, decades.first * 1e-12) << data.first;
        EXPECT_NEAR(s.max, decades.second, decades.second * 1e-12) << data.second;
    }
}

TEST(ViewRange, TheWheelZoomsAroundTheCursorAndADragMovesTheRange) {
    using z210::plots::ViewRange;
    const ViewRange range{0, 100};
    EXPECT_EQ(z210::plots::ZoomAround(range, 50, 0.5), (ViewRange{25, 75}));
    EXPECT_EQ(z210::plots::ZoomAround(range, 0, 0.5), (ViewRange{0, 50})) << "the value under the cursor stays";
    EXPECT_EQ(z210::plots::ZoomAround(range, 100, 2), (ViewRange{-100, 100}));
    const ViewRange in = z210::plots::ZoomByWheel(range, 50, 120), out = z210::plots::ZoomByWheel(in, 50, -120);
    EXPECT_NEAR(in.max - in.min, 80, 1e-12) << "a notch forward zooms in";
    EXPECT_NEAR(out.min, 0, 1e-12) << "and a notch back undoes it";
    EXPECT_NEAR(out.max, 100, 1e-12);
    EXPECT_EQ(z210::plots::PanBy(range, -25), (ViewRange{-25, 75}));
    const ViewRange log = z210::plots::ZoomAroundLog({1, 10000}, 100, 0.5);
    EXPECT_NEAR(log.min, 10, 1e-9);
    EXPECT_NEAR(log.max, 1000, 1e-9);
    const ViewRange moved = z210::plots::PanByRatio({1, 100}, 10);
    EXPECT_NEAR(moved.min, 10, 1e-12);
    EXPECT_NEAR(moved.max, 1000, 1e-12);
}

}  // namespace
