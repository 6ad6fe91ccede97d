// The window's re-entrancy guard. While it is set, handlers return at once: a change the program
// makes to a control must not run that control's handler as if the user had made it.
#pragma once

#include <utility>

namespace z210 {

class BusyState {
public:
    bool IsSet() const { return set_; }
    // Escape's and the exit item's way out of a guard left set.
    void Clear() { set_ = false; }

private:
    friend class BusyGuard;
    bool set_ = false;
};

// Sets the state for its lifetime and puts back what it held before, on every way out.
class BusyGuard {
public:
    explicit BusyGuard(BusyState& state) : state_(state), previous_(std::exchange(state.set_, true)) {}
    ~BusyGuard() { state_.set_ = previous_; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // Puts the previous state back before the end of the scope (for a dialog that must let the
    // handlers run while it is open).
    void Release() { state_.set_ = previous_; }

private:
    BusyState& state_;
    bool previous_;
};

// Runs body with the state set, unless it is set already: then nothing runs.
template <class Body>
void HandleGuarded(BusyState& busy, Body&& body) {
    if (busy.IsSet()) return;
    BusyGuard guard(busy);
    std::forward<Body>(body)();
}

}  // namespace z210
