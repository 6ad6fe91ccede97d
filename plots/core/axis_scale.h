// Axis ranges on round numbers that change seldom as data come: the value axis on multiples of a
// 1-2-5 step around the data, the time axis from the first record to a round span at or beyond
// the last one. Redrawing a chart's lines for another range costs far more than a record's data,
// so the ranges move in steps.
#pragma once

namespace z210::plots {

struct AxisScale {
    double min = 0.0;
    double max = 1.0;
    double step = 1.0;  // the distance of the ticks; the ticks sit on multiples of it

    bool operator==(const AxisScale&) const = default;
};

// The 1-2-5 number (1, 2, 5 times a power of ten) at or above a positive value.
double NiceStep(double rough);

// From a multiple of the step at or below low to one at or above high, some four to ten steps;
// a single value (low == high) gets a range around it.
AxisScale ValueScale(double low, double high);

// From first to first + a round span (1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten)
// at or beyond last, in the axis' unit; ticks on a 1-2-5 step.
AxisScale TimeScale(double first, double last);

}  // namespace z210::plots
