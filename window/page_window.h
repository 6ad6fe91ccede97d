// What every page of the window needs of the window: its re-entrancy guard, stopping the run
// threads before a change, the start button rule and the recursive enabling of a container.
#pragma once

#include <utility>

#include "busy_guard.h"

class QWidget;

namespace z210 {

class PageWindow {
public:
    virtual ~PageWindow() = default;
    // Handlers return at once while it is set.
    virtual BusyState& Busy() = 0;
    virtual void StopThreads() = 0;
    virtual void UpdateStartButton() = 0;
    // Enables or disables the container and every control inside it.
    virtual void SetControlsEnabled(QWidget* container, bool enabled) = 0;
};

// A handler that changes what a run uses: unless the window is busy, it stops the run threads
// first and runs body with the window busy.
template <class Body>
void HandleStoppingRun(PageWindow& window, Body&& body) {
    HandleGuarded(window.Busy(), [&] {
        window.StopThreads();
        std::forward<Body>(body)();
    });
}

}  // namespace z210
