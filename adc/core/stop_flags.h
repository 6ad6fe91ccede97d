// The stop conditions a long computation of the acquisition thread watches: its terminate request
// and its abort flag (either may be absent).
#pragma once

#include <atomic>

namespace z210 {

struct StopFlags {
    const std::atomic<bool>* terminated = nullptr;
    const std::atomic<bool>* aborted = nullptr;

    bool Raised() const {
        return (terminated && terminated->load(std::memory_order_relaxed)) ||
               (aborted && aborted->load(std::memory_order_relaxed));
    }
};

}  // namespace z210
