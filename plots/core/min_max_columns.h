// Min/max decimation of a trend: the points of each column of the time axis reduced to the
// column's minimum and maximum (in their time order), so that no peak or dip is lost however
// many points a column holds.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace z210::plots {

struct TrendPoint {
    double t = 0.0;  // s
    double v = 0.0;
};

// The minimum and maximum of the points a column received (the first of equal ones).
class MinMaxColumn {
public:
    // True when the point became the minimum or the maximum (the column's points changed).
    bool Add(TrendPoint p);
    // Takes in a column of later points.
    void Merge(const MinMaxColumn& later);
    bool Empty() const { return empty_; }
    // Appends the minimum and the maximum in time order (the minimum first at the same time), one
    // point when they are the same point.
    void AppendTo(std::vector<TrendPoint>& out) const;

private:
    TrendPoint min_, max_;
    bool empty_ = true;
};

// Column of a time t for columns of `width` from t0 (0 before t0).
size_t ColumnOf(double t, double t0, double width);

// A point with a finite time and value; the others (no reading) are left out of a trend.
bool Plottable(TrendPoint p);

// The points in [t0, t1] (time order) reduced per column, `columns` columns of equal width over
// [t0, t1] (t1 itself in the last). Points that are not plottable are skipped; empty columns give
// no point.
std::vector<TrendPoint> DecimateMinMax(std::span<const TrendPoint> points, double t0, double t1, size_t columns);

}  // namespace z210::plots
