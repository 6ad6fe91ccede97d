/*
 * Turns a failed device step and the last library call into an SCPI error: device gone first, then
 * a library operation with a negative result, else a generic execution error.
 */
#include "scpi/device/device_error.h"

#include <utility>

#include "z210api.h"

namespace z210::scpi {

bool DeviceGone(const LibraryCall& call) {
    // A call with no operation recorded is never taken as the device being gone.
    return call.operation && (call.result == Z210_ERR_DEVICE_GONE || call.result == Z210_ERR_NO_DEVICE);
}

Error DeviceError(std::string_view step, std::string message, const LibraryCall& call) {
    const std::string prefix = std::string(step) + ": ";
    if (DeviceGone(call)) return {kHardwareMissing, prefix + "device disconnected", std::move(message)};
    if (call.operation && call.result < 0)
        return {kHardwareError, prefix + call.operation + " failed (" + std::to_string(call.result) + ")", std::move(message)};
    return {kExecutionError, prefix + "failed, see the server log", std::move(message)};
}

}  // namespace z210::scpi
