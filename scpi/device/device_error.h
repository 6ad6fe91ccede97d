// The SCPI error of a failed device step, from the step's message and the library operation that
// failed last on the same thread.
#pragma once

#include <string>
#include <string_view>

#include "scpi/parser/scpi_error.h"
#include "z210binding.h"

namespace z210::scpi {

// Whether the operation failed because the device is gone (unplugged).
bool DeviceGone(const LibraryCall& call);

// -241 when the device is gone; -240 when a library operation failed; -200 for a step that failed
// without one (no samples, a panel text that is no number). The information names the step (a
// few English words) and the failed operation with its code; the message (the device steps'
// own, with the library's text) is the detail for the log.
Error DeviceError(std::string_view step, std::string message, const LibraryCall& call);

}  // namespace z210::scpi
