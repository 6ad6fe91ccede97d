// Opening the device the command line names and setting up its clock acquisition.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "console.h"
#include "z210api.h"

namespace z210clock {

// A library handle: closed once it was opened, and freed, on every path.
class DeviceHandle {
public:
    // Null when the library cannot create a handle.
    static std::unique_ptr<DeviceHandle> Create();
    ~DeviceHandle();
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    int32_t Open(const Z210_DEV_RECORD& record);
    Z210_HANDLE get() const { return handle_; }

private:
    explicit DeviceHandle(Z210_HANDLE handle) : handle_(handle) {}

    Z210_HANDLE handle_;
    bool opened_ = false;
};

// Lists the attached devices (when more than one), opens the one `argument` names and reports
// what it does on the console. Null when no device could be opened; the reason is printed.
std::unique_ptr<DeviceHandle> OpenDevice(z210::Console& console, std::optional<std::string_view> argument);

// The fixed three-channel acquisition at 2 MHz with the ADC stream enabled. Returns the first
// failing result, or 0.
int32_t ConfigureClock(Z210_HANDLE h);

}  // namespace z210clock
