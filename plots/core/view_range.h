// The range of an axis as the mouse moves it: zoomed around the point under the cursor by the
// wheel, moved by a drag; a double click gives the automatic range back (the charts' part).
#pragma once

namespace z210::plots {

struct ViewRange {
    double min = 0.0;
    double max = 1.0;

    bool operator==(const ViewRange&) const = default;
};

// The wheel's zoom per notch (120 eighths of a degree): in by this factor forward, out backward.
inline constexpr double kZoomPerNotch = 0.8;

// The range scaled by `factor` (< 1 zooms in) so that the value `at` stays where it is on the axis.
ViewRange ZoomAround(ViewRange range, double at, double factor);
// The range scaled per wheel turn: `angle` in eighths of a degree (positive forward: in).
ViewRange ZoomByWheel(ViewRange range, double at, int angle);
// The range moved by `delta` (in the axis' unit).
ViewRange PanBy(ViewRange range, double delta);
// The same on a logarithmic axis: by ratios instead of differences (both ends positive).
ViewRange ZoomAroundLog(ViewRange range, double at, double factor);
ViewRange PanByRatio(ViewRange range, double ratio);

}  // namespace z210::plots
