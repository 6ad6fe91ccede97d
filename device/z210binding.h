// Selects who serves the device-library operations declared in z210api.h.
#pragma once

#include <cstdint>
#include <string>

namespace z210 {

// Environment variable naming a shared library that provides the operations.
inline constexpr const char* kApiLibraryVariable = "Z210_API_LIBRARY";

// Binds the operations once per process: to the library named by Z210_API_LIBRARY when it is
// set and not empty, otherwise to the simulated devices. Returns an empty text on success, else
// the reason to show the user (the library cannot be loaded, a symbol is missing, or the
// simulated bench's configuration is wrong, whether the simulator is built in or loaded). Later calls return the first result. Operations
// called after a failed binding return Z210_ERR_NO_LIBRARY (Z210_Create returns 0).
std::string BindApi();

// What serves the operations: the library's path, or "simulated devices".
std::string BoundProvider();

// An operation that returns a result code (int32_t: 0 or a count for success, negative for an
// error), and the result it returned.
struct LibraryCall {
    const char* operation = nullptr;  // the operation's library name; null before the first call
    int32_t result = 0;
};

// The calling thread's most recent call of such an operation. A program that learns only that a
// step failed finds here which operation failed and its code, for Z210_GetErrorString.
LibraryCall LastLibraryCall();

}  // namespace z210
