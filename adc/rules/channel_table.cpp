/*
 * Builds the logical channel table from the page's controls. Each active panel that is taken
 * becomes the next entry, and LChannelOfChannel maps its physical input back to that entry.
 */
#include "adc/rules/channel_table.h"

namespace z210 {

namespace {

uint32_t RangeCode(int rangeIndex) {
    // A range index outside kRangeCodes, such as kNoSelection (-1), maps to kNoRangeCode instead
    // of indexing the array.
    const bool known = rangeIndex >= 0 && rangeIndex < static_cast<int>(kRangeCodes.size());
    return known ? kRangeCodes[rangeIndex] : kNoRangeCode;
}

}  // namespace

ChannelTable BuildChannelTable(const ChannelSetUp& setUp) {
    ChannelTable table;
    // Filled before the mode check, so the empty table of a bad mode still maps every input to -1.
    table.LChannelOfChannel.fill(-1);
    if (setUp.connectionMode < 0 || setUp.connectionMode >= static_cast<int>(kModeCodes.size())) return table;
    const uint32_t modeCode = kModeCodes[setUp.connectionMode];
    const bool all = setUp.allChannels == GroupCheck::Checked;
    const int active = ActivePanelCount(setUp.connectionMode);
    for (int j = 0; j < active; ++j) {
        if (!all && !setUp.checked[j]) continue;
        // The logical number is the count of entries so far: with panels 2 and 5 checked, panel 2
        // (j = 1) gets 0 and panel 5 (j = 4) gets 1.
        const auto logical = static_cast<uint32_t>(table.entries.size());
        const auto physical = static_cast<uint32_t>(j);
        table.entries.push_back({logical, physical, modeCode, RangeCode(setUp.ranges[j]), setUp.averaging});
        table.LChannelOfChannel[j] = static_cast<int16_t>(logical);
    }
    return table;
}

}  // namespace z210
