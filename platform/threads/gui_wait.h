// Waiting on the GUI thread without blocking it: sleep 50 ms, process the pending events (posted
// window messages, workers' synchronized steps and completion notifications), test again.
#pragma once

#include <functional>

namespace z210 {

inline constexpr int kWaitStepMs = 50;

// Returns at once when the condition already holds; processes the pending events once before the
// first sleep.
void WaitUntil(const std::function<bool()>& condition);

}  // namespace z210
