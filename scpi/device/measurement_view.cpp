/*
 * Sends each measured record out as a Record event of its job, with readings from the set-up, and
 * raises the shared stop flag at the asked-for count; a reported failure becomes an Error.
 */
#include "scpi/device/measurement_view.h"

#include <utility>

#include "instrument/library_failure.h"
#include "scpi/device/device_error.h"

namespace z210::scpi {

namespace {

constexpr const char* kRunStep = "измерение";

}  // namespace

MeasurementView::MeasurementView(AcquisitionSetup setup, uint64_t job, uint64_t records, const EventSink& events,
                                 std::atomic<bool>& stop)
    : setup_(std::move(setup)), job_(job), records_(records), events_(events), stop_(stop) {}

void MeasurementView::ShowRecord(const RecordValues& values) {
    DeviceEvent event;
    event.kind = DeviceEvent::Kind::Record;
    event.job = job_;
    event.record.readings = ReadingsOf(setup_, values);
    events_(std::move(event));
    // With records_ 0 nothing is counted; with 3, the third record raises stop.
    if (records_ != 0 && ++done_ >= records_) stop_.store(true);
}

void MeasurementView::ReportError(const std::string& text) {
    error_ = DeviceError(FailureText(kRunStep, text), LastLibraryCall());
}

}  // namespace z210::scpi
