/*
 * Builds one-line failure messages from a step, a text, and a library call's operation and result
 * code.
 */
#include "instrument/library_failure.h"

#include <algorithm>

#include "z210api.h"

namespace z210 {

std::string LibraryText(const LibraryCall& call) {
    // A null error text or a null operation becomes empty, so the concatenation never reads a null
    // pointer.
    const char* text = Z210_GetErrorString(call.result);
    return std::string(call.operation ? call.operation : "") + ": " + (text ? text : "") + " (" +
           std::to_string(call.result) + ")";
}

std::string FailureText(std::string_view step, std::string_view text, const LibraryCall& call) {
    std::string line = std::string(step) + ": " + std::string(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    // The library part is added only for a named operation with a negative result.
    if (call.operation && call.result < 0) line += " - " + LibraryText(call);
    return line;
}

std::string FailureText(std::string_view step, std::string_view text) {
    return FailureText(step, text, LastLibraryCall());
}

}  // namespace z210
