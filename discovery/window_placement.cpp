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

}  // namespace

WindowPoint RestoredWindowPosition(int top, int left, const WindowFrame& frame, std::span<const ScreenArea> screens) {
    const WindowPoint wanted{left == -1 ? frame.at.left : left, top == -1 ? frame.at.top : top};
    if ((top == -1 && left == -1) || screens.empty()) return wanted;
    if (std::any_of(screens.begin(), screens.end(),
                    [&](const ScreenArea& screen) { return TitleReachable(wanted, frame, screen); }))
        return wanted;
    const ScreenArea& primary = screens.front();
    return {primary.left + std::max(0, (primary.width - frame.width) / 2),
            primary.top + std::max(0, (primary.height - frame.height) / 2)};
}

}  // namespace z210
