// The decimals the multimeter's displays show per range and value (the settings' precision keys),
// and numbers written with them: the statistics read at the meter's resolution.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "series_layout.h"

namespace z210::plots {

inline constexpr size_t kDecimalRanges = 6;

// Per range index 0..5: the decimals of DC and AC values in mV and of frequencies in kHz, as a
// fresh settings file has them until the window says otherwise.
struct DisplayDecimals {
    std::array<uint16_t, kDecimalRanges> dc{2, 2, 2, 2, 2, 2};
    std::array<uint16_t, kDecimalRanges> ac{2, 2, 2, 2, 2, 2};
    std::array<uint16_t, kDecimalRanges> frequency{5, 5, 5, 5, 5, 5};

    bool operator==(const DisplayDecimals&) const = default;
};

// The decimals of a kind of value on a range (an index outside 0..5 counts as the 10 V range).
int DecimalsOf(const DisplayDecimals& decimals, ValueKind kind, int rangeIndex);

// The value with this many decimals, "." as separator, never in e-notation; a value that rounds to
// zero is "0" with those decimals, without a minus sign.
std::string FixedText(double value, int decimals);

// The shortest text that reads back as the same double ("." as separator): full precision for a
// spreadsheet.
std::string ExactText(double value);

}  // namespace z210::plots
