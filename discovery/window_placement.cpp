#include "window_placement.h"

#include <algorithm>
#include <cstdint>

namespace z210 {

namespace {

// The length of [aStart, aStart + aLength) that lies inside [bStart, bStart + bLength), in 64 bits
// so that no saved value overflows.
int64_t Overlap(int64_t aStart, int64_t aLength, int64_t bStart, int64_t bLength) {
    return std::max<int64_t>(0, std::min(aStart + aLength, bStart + bLength) - std::max(aStart, bStart));
}

bool TitleReachable(WindowPoint at, const WindowFrame& frame, const ScreenArea& screen) {
    const int64_t titleHeight = std::max(frame.titleHeight, 1);
    const int64_t needed = std::min(frame.width, kReachableTitleWidth);
    return Overlap(at.left, frame.width, screen.left, screen.width) >= needed &&
           Overlap(at.top, titleHeight, screen.top, screen.height) >= titleHeight;
}

int64_t SharedArea(WindowPoint at, const WindowFrame& frame, const ScreenArea& screen) {
    return Overlap(at.left, frame.width, screen.left, screen.width) * Overlap(at.top, frame.height, screen.top, screen.height);
}

// start moved the least that puts [start, start + length) inside [areaStart, areaStart + areaLength),
// or areaStart when it is longer than the area.
int Onto(int start, int length, int areaStart, int areaLength) {
    const int64_t last = static_cast<int64_t>(areaStart) + areaLength - length;
    return static_cast<int>(std::max<int64_t>(areaStart, std::min<int64_t>(start, last)));
}

}  // namespace

WindowPoint RestoredWindowPosition(int top, int left, const WindowFrame& frame, std::span<const ScreenArea> screens) {
    const WindowPoint wanted{left == -1 ? frame.at.left : left, top == -1 ? frame.at.top : top};
    if ((top == -1 && left == -1) || screens.empty()) return wanted;
    const ScreenArea* home = nullptr;
    for (const ScreenArea& screen : screens)
        if (TitleReachable(wanted, frame, screen) &&
            (!home || SharedArea(wanted, frame, screen) > SharedArea(wanted, frame, *home)))
            home = &screen;
    if (home)
        return {Onto(wanted.left, frame.width, home->left, home->width), Onto(wanted.top, frame.height, home->top, home->height)};
    const ScreenArea& primary = screens.front();
    return {primary.left + std::max(0, (primary.width - frame.width) / 2),
            primary.top + std::max(0, (primary.height - frame.height) / 2)};
}

}  // namespace z210
