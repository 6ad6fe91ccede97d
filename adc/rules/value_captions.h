// The small captions over the two value displays of a channel panel: which quantity each shows.
// Plain C++ without Qt.
#pragma once

#include <string_view>

namespace z210 {

struct ValueCaptions {
    std::string_view value1, value2;  // empty: no caption
    bool operator==(const ValueCaptions&) const = default;
};

// By the channel's parameter type (0 DC, 1 AC, 2 AC+DC), whether its box is checked and whether
// its second display is for a frequency (an AC channel's is when its unit says "кГц": the sum
// method measures none). An unchecked channel, or a type outside 0..2, has none.
ValueCaptions CaptionsOf(int parameterType, bool checked, bool frequencyShown);

}  // namespace z210
