// What the group controls of "Общие параметры" show for the active channel panels.
#pragma once

#include "adc/rules/adc_panels.h"

namespace z210 {

// The three states of "Все каналы".
enum class GroupCheck { Unchecked, Checked, Indeterminate };

// The state of panel 1's check box when every active panel shares it, else Indeterminate.
GroupCheck GroupCheckOf(const PanelChecks& checked, int connectionMode);

// The index of the group range list (or group type list) for the panels' lists: panel 1's index
// when every active panel shows it, else kNoSelection.
int GroupIndexOf(const PanelIndices& indices, int connectionMode);

}  // namespace z210
