// Statistics of a stream of values in one pass, numerically stable: Welford's update of the mean
// and of the sum of squared deviations, on the values less the first one (so that a large common
// offset costs no digits of a small variation), with the count of over-range readings beside them.
#pragma once

#include <cstdint>
#include <limits>

namespace z210::plots {

class RunningStatistics {
public:
    // A reading: its value (left out when not finite: no reading), whether it was over range and
    // its standard uncertainty (left out of the mean u when not finite).
    void Add(double value, bool overRange, double u = std::numeric_limits<double>::quiet_NaN());

    uint64_t Count() const { return count_; }  // values taken
    uint64_t OverRange() const { return overRange_; }
    // 0 while no value was taken.
    double Last() const { return last_; }
    double Min() const { return min_; }
    double Max() const { return max_; }
    double Mean() const;
    // The sample standard deviation (n - 1 in the denominator); 0 below two values.
    double StdDev() const;
    // The mean of the values' uncertainties; NaN while none had one.
    double MeanUncertainty() const;

private:
    uint64_t count_ = 0;
    uint64_t overRange_ = 0;
    double last_ = 0.0, min_ = 0.0, max_ = 0.0;
    double shift_ = 0.0;        // the first value
    double shiftedMean_ = 0.0;  // the mean of the values less the shift
    double squares_ = 0.0;      // the sum of squared deviations from the mean
    uint64_t uCount_ = 0;
    double uSum_ = 0.0;
};

}  // namespace z210::plots
