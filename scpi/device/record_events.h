// Where the records of a measurement of the server go: each one out as a Record event of its job.
#pragma once

#include <cstdint>
#include <functional>

#include "instrument/reading.h"
#include "scpi/commands/device_port.h"

namespace z210::scpi {

using EventSink = std::function<void(DeviceEvent)>;

class RecordEvents : public RecordSink {
public:
    RecordEvents(uint64_t job, const EventSink& events) : job_(job), events_(events) {}

    void TakeRecord(const Record& record) override;

private:
    uint64_t job_;
    const EventSink& events_;
};

}  // namespace z210::scpi
