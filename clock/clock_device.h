// Opening the device the command line names and setting up its clock acquisition.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "console.h"
#include "device_handle.h"
#include "z210api.h"

namespace z210clock {

// Lists the attached devices (when more than one), opens the one `argument` names and reports
// what it does on the console. Null when no device could be opened; the reason is printed.
std::unique_ptr<z210::DeviceHandle> OpenDevice(z210::Console& console, std::optional<std::string_view> argument);

// The fixed three-channel acquisition at 2 MHz with the ADC stream enabled. Returns the first
// failing result, or 0.
int32_t ConfigureClock(Z210_HANDLE h);

}  // namespace z210clock
