// The device steps of a measurement before its run, shared with the SCPI server: opening the
// device to measure with in the fixed clocking mode, and programming it as the window does when it
// applies its settings. Each writes its failure as one message line on streams.err.
#pragma once

#include <optional>
#include <string>

#include "adc/rules/channel_table.h"
#include "device_session.h"
#include "measure_run.h"
#include "measure_setup.h"
#include "record_writer.h"
#include "z210api.h"

namespace z210::measure {

// The exit code of a step that ended the measurement (its message written), or nothing.
using Ended = std::optional<int>;

// What the device was programmed with before the run.
struct Programmed {
    ChannelTable table;
    double adcFreq = 0.0, frameFreq = 0.0;  // as the device reported them
    double dacHz = 0.0;                     // as the device took it
};

// Lists the devices and opens the one to measure with (the request's --device, else the set-up's
// serial, else the first) in the fixed clocking mode; `device` then names it. A saved serial that
// is not attached is said on streams.err. kExitBadCommandLine when --device names no listed
// device, kExitFailed for other failures.
Ended OpenDevice(DeviceSession& session, const MeasureSetup& setup, const RunRequest& request,
                 const RunStreams& streams, DeviceNames& device);

// Programs the device as the window does when it applies its settings: the channel table, the
// ADC rate (an entered rate lowering the averaging first) and, with "ЦАП", the DAC rate.
// kExitFailed with the step's message when one fails.
Ended ProgramDevice(Z210_HANDLE h, const MeasureSetup& run, const std::string& name, const RunStreams& streams,
                    Programmed& programmed);

}  // namespace z210::measure
