/*
 * Keeps a growing trend in a fixed number of min/max columns. Add places each point by its time
 * from the first point, and widens the columns until the point fits. Widen halves the used columns
 * by merging pairs and doubles the width.
 */
#include "trend_decimator.h"

#include <algorithm>
#include <cmath>

namespace z210::plots {

void TrendDecimator::Reset(size_t columns) {
    // The max keeps at least one column even when asked for zero.
    columns_.assign(std::max<size_t>(columns, 1), MinMaxColumn{});
    used_ = 0;
    t0_ = 0.0;
    width_ = kInitialWidth;
    started_ = false;
}

bool TrendDecimator::Add(TrendPoint p) {
    if (!Plottable(p)) return false;
    if (!started_) {
        t0_ = p.t;
        started_ = true;
    }
    bool widened = false;
    // While the point lies beyond the last column, widening halves the column count per width and
    // the point is placed again.
    size_t column = ColumnOf(p.t, t0_, width_);
    while (column >= columns_.size()) {
        Widen();
        widened = true;
        column = ColumnOf(p.t, t0_, width_);
    }
    used_ = std::max(used_, column + 1);
    // The reduced trend changed if the point altered its column's extremes or the columns were
    // merged.
    return columns_[column].Add(p) || widened;
}

void TrendDecimator::Widen() {
    // Example: with 5 used columns, 0+1 go into 0, 2+3 into 1, and 4 alone into 2, so 3 are used.
    const size_t merged = (used_ + 1) / 2;
    for (size_t c = 0; c < merged; ++c) {
        MinMaxColumn column = columns_[2 * c];
        if (2 * c + 1 < used_) column.Merge(columns_[2 * c + 1]);
        columns_[c] = column;
    }
    std::fill(columns_.begin() + static_cast<std::ptrdiff_t>(merged), columns_.end(), MinMaxColumn{});
    used_ = merged;
    width_ *= 2;
}

void TrendDecimator::AppendPoints(std::vector<TrendPoint>& out) const {
    for (size_t c = 0; c < used_; ++c) columns_[c].AppendTo(out);
}

}  // namespace z210::plots
