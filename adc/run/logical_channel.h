// One entry of the device's logical channel table: which input the frame samples at this place,
// and how.
#pragma once

#include <cstdint>

namespace z210 {

struct LogicalChannelEntry {
    uint32_t logical = 0;    // place in the frame, from 0
    uint32_t physical = 0;   // input: 0..31 with common ground, 0..15 differential
    uint32_t modeCode = 0;   // 0 common ground, 1 differential
    uint32_t rangeCode = 0;  // 0..5: 10, 5, 2, 1, 0.5, 0.2 V
    uint32_t averaging = 1;  // conversions averaged per sample
};

}  // namespace z210
