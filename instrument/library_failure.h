// The one-line messages of failures: what failed, and when a library operation failed, which
// one and the library's text for its code.
#pragma once

#include <string>
#include <string_view>

#include "z210binding.h"

namespace z210 {

// "<operation>: <library text> (<code>)" of a failed call.
std::string LibraryText(const LibraryCall& call);

// "<step>: <text>", followed by " - <operation>: <library text> (<code>)" when call holds a
// failed operation. Line breaks in text become blanks.
std::string FailureText(std::string_view step, std::string_view text, const LibraryCall& call);

// The same for the calling thread's last library call.
std::string FailureText(std::string_view step, std::string_view text);

}  // namespace z210
