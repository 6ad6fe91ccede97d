// The device steps before a run, shared by Z210_Measure and Z210_Scpi: opening the device to
// measure with in the fixed clocking mode, and programming it as the window does when it applies
// its settings. Each returns its failure as a value that every program words for its users.
#pragma once

#include <optional>
#include <string>

#include "adc/rules/channel_table.h"
#include "device_session.h"
#include "instrument/instrument_config.h"
#include "z210api.h"
#include "z210binding.h"

namespace z210 {

// A device step that failed: which step (the device "TYPE SERIAL", or empty when the text says
// it all), what failed, and the library operation that failed last on the step's thread.
struct DeviceFailure {
    enum class Kind {
        Failed,
        NotListed,  // the device named to open is not among the listed ones
    };
    Kind kind = Kind::Failed;
    std::string step;
    std::string text;
    LibraryCall call;

    // "<step>: <text>", with " - <operation>: <library text> (<code>)" when a library operation
    // failed; the text alone without a step.
    std::string Line() const;
};

using StepFailure = std::optional<DeviceFailure>;

// The device a run measures with: "TYPE SERIAL" for messages, and its serial.
struct DeviceNames {
    std::string name;
    std::string serial;
    // What the user is told when the set-up's serial is not attached and another device was
    // opened instead.
    std::optional<std::string> notice;
};

// Lists the devices and opens the one to measure with (`named`: a serial or a number in the list;
// else the set-up's serial; else the first) in the fixed clocking mode; `device` then names it.
StepFailure OpenDevice(DeviceSession& session, const InstrumentConfig& config, const std::optional<std::string>& named,
                       DeviceNames& device);

// What the device was programmed with before the run.
struct Programmed {
    ChannelTable table;
    double adcFreq = 0.0, frameFreq = 0.0;  // as the device reported them
    double dacHz = 0.0;                     // as the device took it
};

// Programs the device as the window does when it applies its settings: the channel table, the
// ADC rate (an entered rate lowering the averaging first) and, with "ЦАП", the DAC rate. `name`
// is the step of a failure.
StepFailure ProgramDevice(Z210_HANDLE h, const InstrumentConfig& config, const std::string& name, Programmed& programmed);

}  // namespace z210
