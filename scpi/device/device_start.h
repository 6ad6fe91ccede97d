// The device at the server's start, with the instrument's device steps, worded as Z210_Measure
// words them: the devices listed, the one named by --device (else the settings' serial, else the
// first) opened in the fixed clocking mode, its working calibration pairs, and the set-up programmed (the channel table when
// the scan list has channels, the ADC rate and the DAC rate), so that the rates the device runs at
// are known from the start.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "device_session.h"
#include "instrument/instrument_config.h"
#include "scpi/commands/device_port.h"
#include "scpi/device/device_worker.h"

namespace z210::scpi {

struct StartedDevice {
    OpenedDevice device;
    DeviceIdentity identity;
    double adcFreq = 0.0;  // 0 when the set-up had no channel to program
    double frameFreq = 0.0;        // the frame rate of that programming
    uint32_t frameChannels = 0;    // and its channels
    double dacFreq = 0.0;  // 0 without DAC
};

// The started device, or the exit code after the messages on err (each starting with `program`):
// 2 when --device names no listed device, 1 for other failures.
std::variant<StartedDevice, int> StartDevice(DeviceSession& session, const InstrumentConfig& setup,
                                              const std::optional<std::string>& device, std::ostream& err,
                                              std::string_view program);

}  // namespace z210::scpi
