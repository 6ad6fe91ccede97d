/*
 * Each point inside the window goes to the column its time falls in. A MinMaxColumn keeps only its
 * extremes, and AppendTo writes them in time order. The result holds one or two points per
 * non-empty column, in column order.
 */
#include "min_max_columns.h"

#include <cmath>

namespace z210::plots {

bool MinMaxColumn::Add(TrendPoint p) {
    if (empty_) {
        min_ = max_ = p;
        empty_ = false;
        return true;
    }
    // Strict comparisons keep the first of equal values; a new minimum needs no check against the
    // maximum, since min <= max holds from the first point on.
    if (p.v < min_.v) {
        min_ = p;
        return true;
    }
    if (p.v > max_.v) {
        max_ = p;
        return true;
    }
    return false;
}

void MinMaxColumn::Merge(const MinMaxColumn& later) {
    if (later.empty_) return;
    if (empty_) {
        *this = later;
        return;
    }
    if (later.min_.v < min_.v) min_ = later.min_;
    if (later.max_.v > max_.v) max_ = later.max_;
}

void MinMaxColumn::AppendTo(std::vector<TrendPoint>& out) const {
    if (empty_) return;
    // When the minimum and maximum are the same point, as in a one-point column, it is written
    // once.
    if (min_.t == max_.t && min_.v == max_.v) {
        out.push_back(min_);
    } else if (min_.t <= max_.t) {
        out.push_back(min_);
        out.push_back(max_);
    } else {
        out.push_back(max_);
        out.push_back(min_);
    }
}

size_t ColumnOf(double t, double t0, double width) {
    // Capping at 2^62 keeps a huge quotient from overflowing size_t; the caller folds it into the
    // last column.
    constexpr double kFar = 0x1p62;  // beyond any column count
    const double column = std::floor((t - t0) / width);
    // Written as !(column > 0) so that a NaN quotient also lands in column 0.
    if (!(column > 0)) return 0;
    return column < kFar ? static_cast<size_t>(column) : static_cast<size_t>(kFar);
}

bool Plottable(TrendPoint p) { return std::isfinite(p.t) && std::isfinite(p.v); }

std::vector<TrendPoint> DecimateMinMax(std::span<const TrendPoint> points, double t0, double t1, size_t columns) {
    std::vector<TrendPoint> out;
    // !(t1 >= t0) also rejects a NaN bound.
    if (columns == 0 || !(t1 >= t0)) return out;
    std::vector<MinMaxColumn> reduced(columns);
    const double width = (t1 - t0) / static_cast<double>(columns);
    for (const TrendPoint& p : points) {
        if (!Plottable(p) || p.t < t0 || p.t > t1) continue;
        // A zero-width window puts every point in column 0. t1 itself gives column == columns and
        // is folded into the last one: with t0 0, t1 10 and 5 columns, t = 10 gives 5 and is
        // stored in column 4.
        const size_t column = width > 0 ? ColumnOf(p.t, t0, width) : 0;
        reduced[column < columns ? column : columns - 1].Add(p);
    }
    for (const MinMaxColumn& column : reduced) column.AppendTo(out);
    return out;
}

}  // namespace z210::plots
