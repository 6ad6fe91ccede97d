// Opening the device the command line names and setting up its clock acquisition.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "console.h"
#include "device_handle.h"
#include "z210api.h"

namespace z210clock {

// Exit code when the library cannot create a device handle.
inline constexpr int32_t kHandleUnavailable = -1001;

// The opened device, or, without one, the run's result: 0 when no device is attached, the
// library's code of a failing device list or open, kHandleUnavailable.
struct OpenedDevice {
    std::unique_ptr<z210::DeviceHandle> handle;
    int32_t result = Z210_OK;
};

// Lists the attached devices (when more than one, or when a list could not be read), opens the
// one `argument` names and reports what it does on the console. A device list that cannot be
// read ends the run with the library's code: a number would name another device than meant.
OpenedDevice OpenDevice(z210::Console& console, std::optional<std::string_view> argument);

// The fixed three-channel acquisition at 2 MHz with the ADC stream enabled. Returns the first
// failing result, or 0.
int32_t ConfigureClock(Z210_HANDLE h);

}  // namespace z210clock
