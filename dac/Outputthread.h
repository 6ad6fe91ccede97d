// TOutputThread, the DAC output thread of a run. For now it keeps only the run-flag protocol (it
// sets DacThreadRunning and idles until stopped); the generator joins it later.
#pragma once

#include <atomic>

#include "flag_worker.h"

namespace z210 {

class TOutputThread : public FlagWorker {
public:
    explicit TOutputThread(std::atomic<bool>& dacThreadRunning) : FlagWorker(dacThreadRunning) {}
};

}  // namespace z210
