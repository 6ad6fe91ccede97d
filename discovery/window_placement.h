// Where the main window goes when its saved position is restored. Plain geometry, no Qt.
#pragma once

#include <span>

namespace z210 {

struct ScreenArea {
    int left = 0, top = 0, width = 0, height = 0;
};

struct WindowPoint {
    int left = 0, top = 0;
};

// The window's frame as it stands: its top-left, its size and the height of its title area (the
// strip at the frame's top by which it is dragged; at least one pixel is assumed).
struct WindowFrame {
    WindowPoint at;
    int width = 0, height = 0, titleHeight = 0;
};

// How much of the title area must lie on one screen area: this many pixels of its width (all of
// it when the window is narrower) and its whole height.
inline constexpr int kReachableTitleWidth = 100;

// The frame's top-left for the saved top and left, -1 keeping the frame's own coordinate. A
// position that leaves the title area unreachable on every screen area is replaced by the window
// centred on the first area (the primary screen's), its top and left no less than the area's.
// Otherwise the window is moved the least that puts it wholly on the area holding most of it
// among those its title is reachable on (a saved position from a larger screen, or a screen
// since made smaller); a window larger than that area keeps its top and left on it, so its title
// stays reachable. When both values are -1, or no screen area is known, the saved position
// stands as it is.
WindowPoint RestoredWindowPosition(int top, int left, const WindowFrame& frame, std::span<const ScreenArea> screens);

}  // namespace z210
