// TMainThread, the acquisition thread of a run: it runs the acquisition core on the open device
// and reaches the window only through synchronized steps of AcquisitionWindow. Only the first
// error of a run is shown, in the styled dialog; after its run the thread idles until stopped.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "adc/run/acquisition_run.h"
#include "adc/ui/acquisition_window.h"
#include "thread_flags.h"
#include "worker_thread.h"

namespace z210 {

class TMainThread : public WorkerThread, private AcquisitionView {
public:
    // runPage: the page the run was started on.
    TMainThread(AcquisitionWindow& window, ThreadFlags& flags, RunPage runPage, RunPauses pauses = {});
    RunPage StartedOn() const { return runPage_; }

protected:
    void Execute() override;

private:
    AcquisitionSetup RunStarted() override;
    void AdcConfigured(const AdcRunShape& shape) override;
    void DacRateSet(double dacFreq) override;
    void RecordReceived() override;
    void SpectrumMeasured(const SpectrumSnapshot& spectrum) override;
    void ShowRecord(const RecordValues& values) override;
    void ReportError(const std::string& text) override;

    void RunMeasurement();

    AcquisitionWindow& window_;
    ThreadFlags& flags_;
    RunPage runPage_;
    RunPauses pauses_;
    bool aborted_ = false;
    // The running record's end and spectrum, between their steps and ShowRecord.
    std::chrono::system_clock::time_point recordEnd_;
    const SpectrumSnapshot* spectrum_ = nullptr;
};

}  // namespace z210
