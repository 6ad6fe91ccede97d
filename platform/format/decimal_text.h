// Locale-free decimal numbers: the one parser and the one fixed-point formatter behind the
// settings file and the windows' fields. Plain C++ (the target z210decimal), no Qt.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace z210 {

// The whole text as a decimal integer or floating-point number: an optional sign ("+" or "-"),
// "." as the separator, an optional exponent for floats. Anything else, a value out of range, or
// an infinite or NaN float gives nothing.
template <class Number>
std::optional<Number> ParseDecimal(std::string_view text) {
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    Number value{};
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<Number>)
        result = std::from_chars(text.data(), end, value, std::chars_format::general);
    else
        result = std::from_chars(text.data(), end, value, 10);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The number a field's text holds: ParseDecimal of the text without the blanks around it.
inline std::optional<double> FieldNumber(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    return ParseDecimal<double>(text);
}

// value with `decimals` digits after "." (0 to 20; 0: no separator), rounded to nearest. A value
// that rounds to zero shows no minus sign.
inline std::string FormatDecimal(double value, int decimals) {
    char text[400];  // the largest double has 309 digits before the point
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, std::clamp(decimals, 0, 20));
    if (result.ec != std::errc()) return {};
    std::string shown(text, result.ptr);
    if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string::npos) shown.erase(0, 1);
    return shown;
}

// value short, for messages: at most six significant digits, "." as separator, an exponent only
// for very large or small values ("7", "3.53553", "1e+308"), as printf's %g.
inline std::string FormatShort(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    if (result.ec != std::errc()) return {};
    return std::string(text, result.ptr);
}

// The shortest text that reads back as the same double ("0.1", "1234.5678", "1e-07").
inline std::string ExactDecimal(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    if (result.ec != std::errc()) return {};
    return std::string(text, result.ptr);
}

}  // namespace z210
