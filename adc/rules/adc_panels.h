// The 32 ADC channel panels as the rules see them: which are active in a connection mode, and
// the per-panel values (check boxes, list indices) that the rules take.
#pragma once

#include <array>

namespace z210 {

inline constexpr int kAdcPanelCount = 32;
inline constexpr int kDifferentialPanelCount = 16;
// A list without a selection.
inline constexpr int kNoSelection = -1;

using PanelChecks = std::array<bool, kAdcPanelCount>;   // panel k: its check box is checked
using PanelIndices = std::array<int, kAdcPanelCount>;   // panel k: the index its list shows

// Connection mode 0 (common ground) uses all 32 inputs; any other mode (differential) uses the
// inputs of panels 1..16 only.
constexpr int ActivePanelCount(int connectionMode) {
    return connectionMode == 0 ? kAdcPanelCount : kDifferentialPanelCount;
}

}  // namespace z210
