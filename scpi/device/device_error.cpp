#include "scpi/device/device_error.h"

#include <utility>

#include "z210api.h"

namespace z210::scpi {

bool DeviceGone(const LibraryCall& call) {
    return call.operation && (call.result == Z210_ERR_DEVICE_GONE || call.result == Z210_ERR_NO_DEVICE);
}

Error DeviceError(std::string message, const LibraryCall& call) {
    if (DeviceGone(call)) return {kHardwareMissing, std::move(message)};
    if (call.operation && call.result < 0) return {kHardwareError, std::move(message)};
    return {kExecutionError, std::move(message)};
}

}  // namespace z210::scpi
