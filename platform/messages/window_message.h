// Window messages posted to a window and dispatched by it later, in the order they were posted:
// a message number with its two parameters, carried by a Qt event.
#pragma once

#include <QEvent>

#include <cstdint>

class QObject;

namespace z210 {

inline constexpr unsigned kWmUser = 0x400;

struct WindowMessage {
    unsigned message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Posts the message; the window's event() receives it as an event for which AsWindowMessage is not
// null. Any thread may post.
void PostWindowMessage(QObject* window, const WindowMessage& message);

// The message an event carries, or null for every other event.
const WindowMessage* AsWindowMessage(const QEvent* event);

}  // namespace z210
