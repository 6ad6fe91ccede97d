// The lines of the settings file: a section header "[name]" (text after the "]" does not count), a
// key line "name=value", or anything else (comments starting with ";", text without "=", headers
// without "]", keys without a name). Blanks (space, tab, carriage return) around a line, a name and
// a value do not count.
#pragma once

#include <string_view>

namespace z210::ini {

// A UTF-8 byte-order mark counts only at the very start of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class LineKind { Section, Key, Other };

struct LineParts {
    LineKind kind = LineKind::Other;
    std::string_view name;   // blanks around it removed
    std::string_view value;  // blanks around it removed (keys only)
};

std::string_view Trimmed(std::string_view bytes);

LineParts ParseLine(std::string_view line);

// One pair of single or double quotation marks around a value is not part of it; quotes inside stay.
std::string_view Unquoted(std::string_view value);

}  // namespace z210::ini
