/*
 * Turns each record taken into a Record event stamped with the fixed job.
 */
#include "scpi/device/record_events.h"

namespace z210::scpi {

void RecordEvents::TakeRecord(const Record& record) {
    DeviceEvent event;
    event.kind = DeviceEvent::Kind::Record;
    event.job = job_;
    event.record = record;
    events_(std::move(event));
}

}  // namespace z210::scpi
