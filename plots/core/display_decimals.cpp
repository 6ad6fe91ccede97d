/*
 * DecimalsOf picks one entry of the per-range tables. FixedText writes a value with that many
 * decimals through std::to_chars, which does not depend on the locale. ExactText writes the
 * shortest text that reads back as the same double, and FixedText falls back to it when its buffer
 * is too small.
 */
#include "display_decimals.h"

#include <charconv>
#include <cmath>

namespace z210::plots {

int DecimalsOf(const DisplayDecimals& decimals, ValueKind kind, int rangeIndex) {
    // Any index outside 0..5 uses entry 0.
    const size_t range = rangeIndex >= 0 && static_cast<size_t>(rangeIndex) < kDecimalRanges ? static_cast<size_t>(rangeIndex) : 0;
    switch (kind) {
        case ValueKind::Dc: return decimals.dc[range];
        case ValueKind::Ac: return decimals.ac[range];
        case ValueKind::Frequency: return decimals.frequency[range];
    }
    return decimals.dc[range];
}

std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value)) return {};
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // A decimals count too large for the 400-character buffer makes to_chars fail, and the exact
    // text is returned instead.
    if (result.ec != std::errc()) return ExactText(value);
    std::string fixed(text, result.ptr);
    // -0.004 with 2 decimals reads "-0.00"; only a minus, zeros and the point remain, so the sign
    // is dropped, giving "0.00".
    if (fixed.front() == '-' && fixed.find_first_not_of("-0.") == std::string::npos) fixed.erase(0, 1);
    return fixed;
}

std::string ExactText(double value) {
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace z210::plots
