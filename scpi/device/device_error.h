// The SCPI error of a failed device step, from the step's message and the library operation that
// failed last on the same thread.
#pragma once

#include <string>

#include "scpi/parser/scpi_error.h"
#include "z210binding.h"

namespace z210::scpi {

// Whether the operation failed because the device is gone (unplugged).
bool DeviceGone(const LibraryCall& call);

// -241 when the device is gone; -240 when a library operation failed (the message carries the
// library's text for its code); -200 for a step that failed without one (no samples, a panel text
// that is no number). The message is the error's information.
Error DeviceError(std::string message, const LibraryCall& call);

}  // namespace z210::scpi
