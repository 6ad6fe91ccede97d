// What the acquisition thread needs of the window. Every step runs on the GUI thread, in a
// synchronized call of the thread, so the worker never touches a widget.
#pragma once

#include <atomic>
#include <chrono>

#include "adc/run/acquisition_run.h"
#include "adc/run/acquisition_setup.h"
#include "adc/run/record_processing.h"
#include "z210api.h"

namespace z210 {

// What a record brings besides its values: when its words had all arrived (the record's end), and
// the spectrum the window asked for, valid during the call only.
struct RecordContext {
    std::chrono::system_clock::time_point end;
    const SpectrumSnapshot* spectrum = nullptr;
};

class AcquisitionWindow {
public:
    virtual ~AcquisitionWindow() = default;
    // The handle of the open device.
    virtual Z210_HANDLE RunDevice() const = 0;
    // The start button shows the running state; the run's set-up as the controls show it now.
    virtual AcquisitionSetup ShowRunStarted() = 0;
    // The ADC is configured: value edits emptied, the life LED on, the record's duration shown.
    virtual void ShowAdcConfigured(const AdcRunShape& shape) = 0;
    // The DAC output rate the device uses, in Hz.
    virtual void ShowDacRate(double dacFreq) = 0;
    // A record's values in the channel panels; the life LED off.
    virtual void ShowResults(const RecordValues& values, const RecordContext& context) = 0;
    virtual void RestoreLifeLed() = 0;
    // The start button back to idle, the duration label "----", the life LED off.
    virtual void ShowRunStopped() = 0;
    // Each input's panel enabled and checked, kept up to date by the GUI thread; read per record.
    virtual const ChannelSelection& Selection() const = 0;
    // The physical channel whose spectrum the window wants (-1: none); read per record.
    virtual const std::atomic<int>& SpectrumChannel() const = 0;
};

}  // namespace z210
