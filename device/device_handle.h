// A device-library handle that releases itself.
#pragma once

#include <cstdint>
#include <memory>

#include "z210api.h"

namespace z210 {

// A library handle: closed once it was opened, and freed, on every path.
class DeviceHandle {
public:
    // Null when the library cannot create a handle.
    static std::unique_ptr<DeviceHandle> Create();
    ~DeviceHandle();
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    // Each returns the library's result; the handle counts as open after a result of 0.
    int32_t Open(const Z210_DEV_RECORD& record);
    int32_t OpenBoard(const char* serial);
    int32_t OpenModule(const char* serial);
    // Z210_Close, also when nothing is open. Afterwards the handle counts as closed whatever the
    // result, so no close is repeated.
    int32_t Close();

    bool IsOpen() const { return opened_; }
    Z210_HANDLE get() const { return handle_; }

private:
    explicit DeviceHandle(Z210_HANDLE handle) : handle_(handle) {}
    int32_t Opened(int32_t result);

    Z210_HANDLE handle_;
    bool opened_ = false;
};

}  // namespace z210
