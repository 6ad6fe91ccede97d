#include "adc/rules/group_state.h"

#include <algorithm>

namespace z210 {

namespace {

// True when the first `count` values all equal the first one.
template <class Values>
bool AllLikeFirst(const Values& values, int count) {
    return std::all_of(values.begin(), values.begin() + count, [&](const auto& v) { return v == values[0]; });
}

}  // namespace

GroupCheck GroupCheckOf(const PanelChecks& checked, int connectionMode) {
    if (!AllLikeFirst(checked, ActivePanelCount(connectionMode))) return GroupCheck::Indeterminate;
    return checked[0] ? GroupCheck::Checked : GroupCheck::Unchecked;
}

int GroupIndexOf(const PanelIndices& indices, int connectionMode) {
    return AllLikeFirst(indices, ActivePanelCount(connectionMode)) ? indices[0] : kNoSelection;
}

}  // namespace z210
