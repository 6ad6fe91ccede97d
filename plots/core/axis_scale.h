// Axis ranges and ticks on round numbers, one rule for every axis of the page: ticks on multiples
// of a 1-2-5 step ("nice numbers"). The value axis spans multiples of the step around the data,
// the time axis runs from the first record to a round span at or beyond the last one, a
// logarithmic axis spans whole decades. Redrawing a chart's lines for another range costs far more
// than a record's data, so the automatic ranges move in steps.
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

// About `ticks` steps of a 1-2-5 step over low .. high, the range widened to multiples of it; a
// single value (low == high) gets a range around it.
AxisScale NiceScale(double low, double high, double ticks);

// NiceScale with some four to ten steps: the automatic range of a value axis.
AxisScale ValueScale(double low, double high);

// Exactly low .. high (a range the user zoomed to), ticks on a 1-2-5 step, about `ticks` of them.
AxisScale TicksOver(double low, double high, double ticks);

// From first to first + a round span (1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten)
// at or beyond last, in the axis' unit; ticks on a 1-2-5 step.
AxisScale TimeScale(double first, double last);

// Whole decades around low .. high (both positive) for a logarithmic axis: its labels then sit on
// powers of ten; step is the base, 10.
AxisScale LogScale(double low, double high);

}  // namespace z210::plots
