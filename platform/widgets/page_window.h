// What every page of the window needs of the window: its re-entrancy guard, stopping the run
// threads before a change, the start button rule and the recursive enabling of a container.
#pragma once

class QWidget;

namespace z210 {

class PageWindow {
public:
    virtual ~PageWindow() = default;
    // Handlers return at once while it is set.
    virtual bool& BusyFlag() = 0;
    virtual void StopThreads() = 0;
    virtual void UpdateStartButton() = 0;
    // Enables or disables the container and every control inside it.
    virtual void SetControlsEnabled(QWidget* container, bool enabled) = 0;
};

// Runs body with busy set for its duration, unless busy is set already: then nothing runs.
template <class Body>
void RunGuarded(bool& busy, Body body) {
    if (busy) return;
    busy = true;
    body();
    busy = false;
}

}  // namespace z210
