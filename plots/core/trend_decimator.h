// A trend reduced while it grows: columns of a width that doubles (neighbours merged) whenever the
// points outgrow the column count, so each point costs one column update and the columns always
// hold between half and all of the count once the trend spans more than one initial width.
#pragma once

#include <vector>

#include "min_max_columns.h"

namespace z210::plots {

class TrendDecimator {
public:
    // The first column width, in seconds (a power of two, so that doubling stays exact).
    static constexpr double kInitialWidth = 1.0 / 1024;

    explicit TrendDecimator(size_t columns = 1) { Reset(columns); }

    // Empties the trend; at least one column.
    void Reset(size_t columns);
    // A point later than (or as late as) those before; points that are not plottable are skipped.
    // True when the reduced trend changed (most points of a long trend leave it as it was).
    bool Add(TrendPoint p);
    // The reduced trend, column after column.
    void AppendPoints(std::vector<TrendPoint>& out) const;

    bool Empty() const { return !started_; }
    double Start() const { return t0_; }
    double Width() const { return width_; }
    size_t Columns() const { return columns_.size(); }

private:
    void Widen();

    std::vector<MinMaxColumn> columns_;
    size_t used_ = 0;
    double t0_ = 0.0;
    double width_ = kInitialWidth;
    bool started_ = false;
};

}  // namespace z210::plots
