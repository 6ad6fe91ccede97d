// TInitAndConfigThread, the initialization-and-configuration thread. For now it keeps only the
// run-flag protocol: its first step sets InitThreadRunning, then it ends (discovery, opening and
// configuration join it later). It frees itself after its completion notification.
#pragma once

#include <atomic>

#include "worker_thread.h"

namespace z210 {

class TInitAndConfigThread : public WorkerThread {
public:
    TInitAndConfigThread(std::atomic<bool>& initThreadRunning, int mode, bool loadSettings)
        : initThreadRunning_(initThreadRunning), mode_(mode), loadSettings_(loadSettings) {}
    int Mode() const { return mode_; }
    bool LoadSettings() const { return loadSettings_; }

protected:
    void Execute() override { initThreadRunning_.store(true); }

private:
    std::atomic<bool>& initThreadRunning_;
    int mode_;
    bool loadSettings_;
};

}  // namespace z210
