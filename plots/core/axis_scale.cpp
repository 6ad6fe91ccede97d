/*
 * DecadeOf splits a positive value into a power of ten and a mantissa. RoundUp lifts that mantissa
 * to the first entry of a step table at or above it, and carries into the next decade past the
 * last entry. NiceStep uses the 1-2-5 table and TimeScale a finer table of spans; NiceScale,
 * ValueScale and TicksOver place their ranges and ticks on the resulting step.
 */
#include "axis_scale.h"

#include <array>
#include <cmath>

namespace z210::plots {

namespace {

// The power of ten at or below a positive value, and the value over it (1 <= mantissa < 10).
struct Decade {
    double power;
    double mantissa;
};

Decade DecadeOf(double value) {
    double power = std::pow(10.0, std::floor(std::log10(value)));
    double mantissa = value / power;
    // If log10(1000) came out just under 3, power would be 100 and mantissa 10; this moves them to
    // 1000 and 1.
    if (mantissa >= 10.0) {  // log10 rounded below an exact power
        power *= 10.0;
        mantissa /= 10.0;
    }
    return {power, mantissa};
}

double RoundUp(double value, const double* steps, size_t count) {
    const Decade d = DecadeOf(value);
    for (size_t i = 0; i < count; ++i)
        if (d.mantissa <= steps[i] * (1 + 1e-12)) return steps[i] * d.power;
    return 10.0 * d.power;
}

}  // namespace

double NiceStep(double rough) {
    static constexpr std::array<double, 3> kSteps{1.0, 2.0, 5.0};
    return RoundUp(rough, kSteps.data(), kSteps.size());
}

AxisScale NiceScale(double low, double high, double ticks) {
    if (!(high > low)) {
        // A flat range is widened by 1% of its magnitude each way, or by 0.001 around zero, so the
        // step is never taken from a zero span: 5 .. 5 becomes 4.95 .. 5.05.
        const double around = std::fabs(high) > 0 ? std::fabs(high) * 0.01 : 1e-3;
        low -= around;
        high += around;
    }
    // Example: 0.3 .. 9.7 with 5 ticks gives rough 1.88 and step 2, so the range becomes
    // floor(0.15) * 2 = 0 .. ceil(4.85) * 2 = 10.
    const double step = NiceStep((high - low) / ticks);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

AxisScale ValueScale(double low, double high) { return NiceScale(low, high, 5.0); }

AxisScale TicksOver(double low, double high, double ticks) {
    if (!(high > low)) return NiceScale(low, high, ticks);
    return {low, high, NiceStep((high - low) / ticks)};
}

AxisScale TimeScale(double first, double last) {
    static constexpr std::array<double, 10> kSpans{1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0};
    // Example: first 0, last 13 has decade 10 and mantissa 1.3, so the span is 15, with ticks
    // every NiceStep(1.875) = 2. A single record gets a span of 1.
    const double span = last > first ? RoundUp(last - first, kSpans.data(), kSpans.size()) : 1.0;
    return {first, first + span, NiceStep(span / 8.0)};
}

AxisScale LogScale(double low, double high) {
    const double bottom = DecadeOf(low).power;
    const Decade top = DecadeOf(high);
    // A top exactly on a power of ten stays there, and anything above goes up a decade: 3 .. 250
    // gives 1 .. 1000.
    const double ceiling = top.mantissa > 1.0 + 1e-12 ? top.power * 10.0 : top.power;
    // When both ends give the same decade, for example both 100, the range is forced to one full
    // decade, 100 .. 1000.
    return {bottom, ceiling > bottom ? ceiling : bottom * 10.0, 10.0};
}

}  // namespace z210::plots
