// The console clock utility: opens a device, streams its ADC (so the conversion clock runs on the
// external connector) until ESC or a stop signal, then stops and releases the device.
#pragma once

#include <optional>
#include <string_view>

#include "console.h"

namespace z210clock {

struct ProgramVersion {
    int major = 0;
    int minor = 0;
};

// Exit code when the program's own version cannot be read.
inline constexpr int kVersionUnreadable = -1000;
// Exit code when the standard output fails (a full disk, /dev/full): the program cannot show
// what it does, so it stops the streams and closes the device.
inline constexpr int kOutputFailed = 1;

// Runs the utility and returns its exit code: 0 (a clean stop, or no device attached), a library
// result code (a device list, the open or a later step failed), kVersionUnreadable,
// kHandleUnavailable (clock_device.h), 128 + the signal number after a clean stop on a signal, or
// kOutputFailed after a clean stop on a failed output. A stop signal or a failed output before the
// streams run skips the device steps still to come (a device already opened is closed).
int RunClock(z210::Console& console, std::optional<ProgramVersion> version,
             std::optional<std::string_view> deviceArgument);

}  // namespace z210clock
