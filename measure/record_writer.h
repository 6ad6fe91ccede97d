// The acquisition run's window in Z210_Measure: each measured record written whole to the output
// in the chosen format, stamped with its end, the device and the rates it ran at.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adc/run/acquisition_run.h"
#include "instrument/device_steps.h"
#include "instrument/reading.h"
#include "measure_run.h"
#include "instrument/instrument_config.h"
#include "record_output.h"

namespace z210::measure {

// Writes each measured record, counts the records and ends the run (raising `stop`) after the
// last one or when the output ends; keeps the run's failure (with `step` before it) and how the
// output ended. The device line and the progress go to streams.progress when it is set.
class RecordWriter : public AcquisitionView {
public:
    RecordWriter(AcquisitionSetup setup, const InstrumentConfig& measure, const RunRequest& request, RecordOutput& out,
                 const RunStreams& streams, const DeviceNames& device, std::atomic<bool>& stop);

    AcquisitionSetup RunStarted() override;
    void AdcConfigured(const AdcRunShape& shape) override;
    void DacRateSet(double) override {}
    void RecordReceived() override;
    void ShowRecord(const RecordValues& values) override;
    void ReportError(const std::string& text) override;

    // Writes text whole; else ends the run and keeps how the output ended.
    bool Write(std::string_view text);

    uint64_t Records() const { return records_; }
    const std::string& Error() const { return error_; }
    const WriteOutcome& OutputEnd() const { return outputEnd_; }

private:
    using SteadyClock = std::chrono::steady_clock;

    AcquisitionSetup setup_;
    const InstrumentConfig& measure_;
    const RunRequest& request_;
    RecordOutput& out_;
    const RunStreams& streams_;
    const DeviceNames& device_;
    std::atomic<bool>& stop_;
    SteadyClock::time_point start_ = SteadyClock::now();
    SteadyClock::time_point receivedAt_ = start_;
    std::chrono::system_clock::time_point receivedUtc_ = std::chrono::system_clock::now();
    double frameHz_ = 0.0;
    uint32_t samples_ = 0;
    uint64_t records_ = 0;
    std::string error_;
    WriteOutcome outputEnd_;
};

}  // namespace z210::measure
