/*
 * Keeps the count, last value, extremes, shifted Welford mean and sum of squared deviations, plus
 * a separate count and sum of uncertainties. Add updates them all in one pass, and the getters
 * derive the mean, the standard deviation and the mean uncertainty from them.
 */
#include "running_statistics.h"

#include <cmath>
#include <limits>

namespace z210::plots {

void RunningStatistics::Add(double value, bool overRange, double u) {
    // Over-range readings are counted before the finiteness check, so OverRange can count readings
    // that Count leaves out.
    if (overRange) ++overRange_;
    if (!std::isfinite(value)) return;
    if (std::isfinite(u)) {
        ++uCount_;
        uSum_ += u;
    }
    ++count_;
    last_ = value;
    if (count_ == 1) {
        // The first value becomes the shift, so shiftedMean_ and squares_ stay 0 for it.
        min_ = max_ = shift_ = value;
        return;
    }
    if (value < min_) min_ = value;
    if (value > max_) max_ = value;
    const double shifted = value - shift_;
    const double delta = shifted - shiftedMean_;
    shiftedMean_ += delta / static_cast<double>(count_);
    // Welford's step multiplies delta by the difference from the updated mean. Example: for 10
    // then 12, the shift is 10, delta is 2, the mean is 1 and squares is 2 * (2 - 1) = 2, so
    // StdDev is sqrt(2) ≈ 1.414.
    squares_ += delta * (shifted - shiftedMean_);
}

double RunningStatistics::Mean() const { return shift_ + shiftedMean_; }

double RunningStatistics::MeanUncertainty() const {
    return uCount_ ? uSum_ / static_cast<double>(uCount_) : std::numeric_limits<double>::quiet_NaN();
}

double RunningStatistics::StdDev() const {
    return count_ < 2 ? 0.0 : std::sqrt(squares_ / static_cast<double>(count_ - 1));
}

}  // namespace z210::plots
