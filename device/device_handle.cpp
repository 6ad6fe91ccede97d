/*
 * Wraps one library handle from Z210_Create. Each open variant reports through Opened, which sets
 * the flag the destructor uses to decide whether to close before freeing.
 */
#include "device_handle.h"

namespace z210 {

std::unique_ptr<DeviceHandle> DeviceHandle::Create() {
    const Z210_HANDLE handle = Z210_Create();
    // A null handle from the library yields no object, so the destructor never sees a null handle.
    if (!handle) return nullptr;
    return std::unique_ptr<DeviceHandle>(new DeviceHandle(handle));
}

DeviceHandle::~DeviceHandle() {
    // Closes only after an open succeeded, and then frees the handle.
    if (opened_) Z210_Close(handle_);
    Z210_Free(handle_);
}

int32_t DeviceHandle::Opened(int32_t result) {
    if (result == Z210_OK) opened_ = true;  // a failed open leaves what was open as it was
    return result;
}

int32_t DeviceHandle::Open(const Z210_DEV_RECORD& record) { return Opened(Z210_OpenByDevRecord(handle_, &record)); }

int32_t DeviceHandle::OpenBoard(const char* serial) { return Opened(P210_Open(handle_, serial)); }

int32_t DeviceHandle::OpenModule(const char* serial) { return Opened(U210_OpenUsb(handle_, serial)); }

int32_t DeviceHandle::Close() {
    // Cleared before the call, so a failing close is not repeated by the destructor.
    opened_ = false;
    return Z210_Close(handle_);
}

}  // namespace z210
