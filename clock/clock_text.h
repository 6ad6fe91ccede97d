// The utility's message patterns are kept in their printf form; their fields are filled as text,
// so nothing that comes from the device library is ever read as a format.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace z210clock {

// Replaces the fields ("%d", "%1d", "%s") of pattern, in order, by the given texts.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> fields);

// The text of a fixed-size name field of the library (terminated at its first NUL, if any).
std::string FieldText(const char* field, size_t capacity);

// Whether a name equals expected, ignoring the case of Latin letters.
bool SameName(std::string_view name, std::string_view expected);

// The library's text for a result code (the code itself when the library has none).
std::string ErrorText(int32_t code);

}  // namespace z210clock
