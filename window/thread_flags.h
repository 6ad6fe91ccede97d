// The window's thread flags: each written by one side and polled by the other, so each is atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "run_page.h"

namespace z210 {

struct ThreadFlags {
    std::atomic<bool> InitThreadRunning{false};
    std::atomic<bool> InitLaunchAllowed{true};
    std::atomic<bool> MainThreadRunning{false};
    std::atomic<bool> DacThreadRunning{false};
    std::atomic<bool> MainLaunchAllowed{true};
    std::atomic<bool> RunEnded{true};
    std::atomic<bool> AdcStreamsReady{false};
    std::atomic<bool> DacPreloaded{false};
    std::atomic<RunPage> RunPageIndex{RunPage::Multimeter};
};

}  // namespace z210
