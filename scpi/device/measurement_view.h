// The window of a measurement of the server: each record measured goes out as an event, the
// run's stop is raised after the records asked for, and the first failure is kept.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "adc/run/acquisition_run.h"
#include "scpi/commands/device_port.h"

namespace z210::scpi {

using EventSink = std::function<void(DeviceEvent)>;

class MeasurementView : public AcquisitionView {
public:
    // records: how many to measure, 0 for no end.
    MeasurementView(AcquisitionSetup setup, uint64_t job, uint64_t records, const EventSink& events,
                    std::atomic<bool>& stop);

    AcquisitionSetup RunStarted() override { return setup_; }
    void AdcConfigured(const AdcRunShape& shape) override { adcFreq_ = shape.rates.adcFreq; }
    void DacRateSet(double) override {}
    void ShowRecord(const RecordValues& values) override;
    void ReportError(const std::string& text) override;

    // The ADC rate the run configured (0 before).
    double AdcFreq() const { return adcFreq_; }
    const std::optional<Error>& Failure() const { return error_; }

private:
    AcquisitionSetup setup_;
    uint64_t job_;
    uint64_t records_;
    uint64_t done_ = 0;
    const EventSink& events_;
    std::atomic<bool>& stop_;
    double adcFreq_ = 0.0;
    std::optional<Error> error_;
};

}  // namespace z210::scpi
