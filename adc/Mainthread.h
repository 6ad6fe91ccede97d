// TMainThread, the acquisition thread of a run. For now it keeps only the run-flag protocol (it
// sets MainThreadRunning and idles until stopped); the acquisition itself joins it later.
#pragma once

#include <atomic>

#include "flag_worker.h"

namespace z210 {

class TMainThread : public FlagWorker {
public:
    TMainThread(std::atomic<bool>& mainThreadRunning, int runPageIndex)
        : FlagWorker(mainThreadRunning), runPageIndex_(runPageIndex) {}
    int RunPageIndex() const { return runPageIndex_; }

private:
    int runPageIndex_;
};

}  // namespace z210
