// How many columns a chart reduces its data to: its plot area's width in pixels, kept while the
// width stays within a tenth of it (axis labels of another width move the plot area a little on
// every record, which should not make the columns again).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace z210::plots {

inline constexpr size_t kMinPlotColumns = 64;

// The columns for a plot of this width, or `columns` when the width is unknown or near it.
inline size_t PlotColumns(double width, size_t columns) {
    constexpr double kSlack = 1.1;
    const double current = static_cast<double>(columns);
    if (!(width > 0) || (width <= current * kSlack && width >= current / kSlack)) return columns;
    return std::max(kMinPlotColumns, static_cast<size_t>(std::lround(width)));
}

}  // namespace z210::plots
