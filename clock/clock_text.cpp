/*
 * Text helpers for the clock console: FillPattern places fields into printf-like patterns,
 * FieldText and SameName read and compare fixed-size name fields, and ErrorText names a library
 * result.
 */
#include "clock_text.h"

#include <cctype>
#include <cstring>

#include "z210api.h"

namespace z210clock {

std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> fields) {
    std::string text;
    text.reserve(pattern.size() + 64);
    auto field = fields.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        size_t end = i + 1;
        if (pattern[i] == '%') {
            while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end]))) ++end;
        }
        // A '%', optional digits, then 'd' or 's' takes the next field and drops the digits:
        // "%1d." with "2" gives "2."; another letter or no field left copies the '%' as it stands.
        const bool isField = pattern[i] == '%' && end < pattern.size() &&
                             (pattern[end] == 'd' || pattern[end] == 's') && field != fields.end();
        if (isField) {
            text += *field++;
            i = end;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

// Reading stops at the first NUL or at the capacity, so a field filled to its end is still read
// only within its array.
std::string FieldText(const char* field, size_t capacity) { return std::string(field, strnlen(field, capacity)); }

bool SameName(std::string_view name, std::string_view expected) {
    if (name.size() != expected.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(expected[i])))
            return false;
    return true;
}

std::string ErrorText(int32_t code) {
    const char* text = Z210_GetErrorString(code);
    // Without a text from the library, the code's number is shown.
    return text ? std::string(text) : std::to_string(code);
}

}  // namespace z210clock
