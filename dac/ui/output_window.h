// What the DAC output thread needs of the main window: two steps on the GUI thread and the run's
// flags.
#pragma once

#include <atomic>

#include "dac/core/dac_snapshot.h"

namespace z210 {

class OutputWindow {
public:
    virtual ~OutputWindow() = default;
    // The copy of the generator's set-up a run works from: device, "ЦАП", the panels, the output
    // rate, the amplitude type and the DAC pairs. GUI thread only.
    virtual DacRunSnapshot TakeDacRunSnapshot() = 0;
    // The DAC life-signal LED. GUI thread only.
    virtual void ShowDacLed(bool on) = 0;
};

// The window's flags the thread shares with the window and the acquisition thread.
struct OutputFlags {
    std::atomic<bool>& dacThreadRunning;  // set by the thread's start step
    const std::atomic<bool>& adcStreamsReady;  // raised by the acquisition thread
    std::atomic<bool>& dacPreloaded;           // raised here for the acquisition thread
};

}  // namespace z210
