// A test worker that follows the run-flag protocol of the window's threads and nothing more: it
// sets its running flag and idles (polling its stop request every 50 ms) until it is terminated,
// so the thread control can be tested without a device.
#pragma once

#include <atomic>

#include "worker_thread.h"

namespace z210 {

class FlagWorker : public WorkerThread {
public:
    explicit FlagWorker(std::atomic<bool>& running) : running_(running) {}

protected:
    void Execute() override;
    std::atomic<bool>& Running() { return running_; }

private:
    std::atomic<bool>& running_;
};

}  // namespace z210
