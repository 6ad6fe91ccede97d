// Waits on the GUI thread, processing events, until a condition holds; false after 10 s.
#pragma once

#include <QElapsedTimer>

#include <functional>

#include "gui_wait.h"

namespace z210test {

inline bool Eventually(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    z210::WaitUntil([&] { return condition() || timer.elapsed() > 10000; });
    return condition();
}

}  // namespace z210test
