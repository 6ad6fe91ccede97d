// The item texts of the range and parameter-type lists, shared by the group lists and the channel
// panels (UTF-8; the "B" is Latin).
#pragma once

#include <array>

namespace z210 {

// By range index 0..5. A channel panel's first item is "  10B ", the group list's " 10B ".
inline constexpr std::array<const char*, 6> kPanelRangeItems{"  10B ", "   5B", "   2B", "   1B", " 0.5B", " 0.2B"};
inline constexpr const char* kGroupFirstRangeItem = " 10B ";
// By parameter type 0 DC, 1 AC, 2 AC+DC.
inline constexpr std::array<const char*, 3> kParameterTypeItems{"     DC", "     AC", " AC+DC"};

// The range items of a channel panel or, with group, of the group list.
inline std::array<const char*, 6> RangeItems(bool group) {
    std::array<const char*, 6> items = kPanelRangeItems;
    if (group) items[0] = kGroupFirstRangeItem;
    return items;
}

}  // namespace z210
