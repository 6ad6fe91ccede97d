// Axis ranges on round numbers: the 1-2-5 steps, the value range around the data and the time
// range that grows in steps.
#include <gtest/gtest.h>

#include "axis_scale.h"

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

}  // namespace
