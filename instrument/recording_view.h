// The acquisition run's view of a program without a window: each measured record stamped (its
// end, the device's serial, the frame rate and N), its readings made once and handed whole to a
// sink; the run's stop raised after the records asked for; the run's failure kept as a value.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "adc/run/acquisition_run.h"
#include "instrument/device_steps.h"
#include "instrument/reading.h"

namespace z210 {

class RecordingView : public AcquisitionView {
public:
    // records: how many to measure, 0 for no end.
    RecordingView(AcquisitionSetup setup, std::string serial, uint64_t records, RecordSink& sink, std::atomic<bool>& stop);

    AcquisitionSetup RunStarted() override;
    void AdcConfigured(const AdcRunShape& shape) override;
    void DacRateSet(double) override {}
    void RecordReceived() override;
    void ShowRecord(const RecordValues& values) override;
    void ReportError(const std::string& text) override;

    // The records handed to the sink.
    uint64_t Records() const { return records_; }
    // The ADC rate the run configured (0 before).
    double AdcFreq() const { return adcFreq_; }
    // The run's failure: the step "измерение", the run's text and the library call that failed.
    const std::optional<DeviceFailure>& Failure() const { return failure_; }

private:
    using SteadyClock = std::chrono::steady_clock;

    AcquisitionSetup setup_;
    std::string serial_;
    uint64_t wanted_;
    RecordSink& sink_;
    std::atomic<bool>& stop_;
    SteadyClock::time_point start_ = SteadyClock::now();
    std::chrono::system_clock::time_point startUtc_ = std::chrono::system_clock::now();
    SteadyClock::time_point receivedAt_ = start_;
    std::chrono::system_clock::time_point receivedUtc_ = std::chrono::system_clock::now();
    double adcFreq_ = 0.0;
    double frameHz_ = 0.0;
    uint32_t samples_ = 0;
    uint64_t records_ = 0;
    std::optional<DeviceFailure> failure_;
};

}  // namespace z210
