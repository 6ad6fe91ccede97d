// The ADC input ranges and the code scales of the device words, shared by the programs and the
// simulated devices.
#pragma once

#include <array>

#include "z210api.h"

namespace z210 {

// The ADC input ranges by index 0..5 (the index is also the range code the device takes), in volts.
inline constexpr std::array<double, 6> kRangeVolts{10.0, 5.0, 2.0, 1.0, 0.5, 0.2};
// The range of an index in volts, 0 for an index that names no range.
inline constexpr double RangeVoltsOf(int rangeIndex) {
    return rangeIndex >= 0 && rangeIndex < static_cast<int>(kRangeVolts.size()) ? kRangeVolts[static_cast<size_t>(rangeIndex)]
                                                                                 : 0.0;
}
// An ADC word of this many codes is the full range voltage.
inline constexpr double kAdcCodesPerRange = Z210_ADC_FULL_SCALE_CODES;
// A DAC word of this many codes is 5 V.
inline constexpr double kDacCodesPer5Volts = Z210_DAC_CODES_PER_5V;

}  // namespace z210
