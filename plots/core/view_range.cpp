/*
 * Zooms and pans axis ranges, by differences on linear axes and by ratios on logarithmic ones.
 */
#include "view_range.h"

#include <cmath>

namespace z210::plots {

ViewRange ZoomAround(ViewRange range, double at, double factor) {
    // Example: [0, 10] zoomed by 0.5 around 2 gives [1, 6]; 2 stays at a fifth of the way along.
    return {at - (at - range.min) * factor, at + (range.max - at) * factor};
}

ViewRange ZoomByWheel(ViewRange range, double at, int angle) {
    // One forward notch (120) scales by 0.8; one backward notch scales by 1.25.
    return ZoomAround(range, at, std::pow(kZoomPerNotch, angle / 120.0));
}

ViewRange PanBy(ViewRange range, double delta) { return {range.min + delta, range.max + delta}; }

ViewRange ZoomAroundLog(ViewRange range, double at, double factor) {
    // A non-positive end or centre has no logarithm, so the range is returned unchanged.
    if (!(range.min > 0) || !(at > 0)) return range;
    return {at * std::pow(range.min / at, factor), at * std::pow(range.max / at, factor)};
}

ViewRange PanByRatio(ViewRange range, double ratio) {
    if (!(ratio > 0)) return range;
    return {range.min * ratio, range.max * ratio};
}

}  // namespace z210::plots
