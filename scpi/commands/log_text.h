// What a client sent, made fit for the server's log: control characters, a backslash and bytes
// that are not UTF-8 shown as escapes, so a client cannot move the log's cursor, forge a line or
// write a terminal sequence into it; long texts shortened.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace z210::scpi {

inline constexpr size_t kLoggedLineLength = 80;

// "\r", "\n", "\t", "\\" and "\xHH" for the other control characters, DEL and bytes outside
// well-formed UTF-8 sequences; at most kLoggedLineLength bytes of the text, then "...".
std::string LoggedText(std::string_view text);

}  // namespace z210::scpi
