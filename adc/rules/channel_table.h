// The logical channel table: which physical inputs the ADC scans, in which order, mode, range
// and averaging, built from the page's controls. The window programs it into the device and the
// acquisition thread uses the same table to find each input's samples in a record.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "adc/rules/adc_panels.h"
#include "adc/rules/group_state.h"

namespace z210 {

// Device codes per connection-mode index (0 common ground, 1 differential) and per range index
// (10, 5, 2, 1, 0.5, 0.2 V).
inline constexpr std::array<uint32_t, 2> kModeCodes{0, 1};
inline constexpr std::array<uint32_t, 6> kRangeCodes{0, 1, 2, 3, 4, 5};
// The range code of a channel whose range list has no valid index; never sent to a device.
inline constexpr uint32_t kNoRangeCode = UINT32_MAX;

struct LogicalChannel {
    uint32_t logical = 0;   // 0-based position in the table
    uint32_t physical = 0;  // 0-based input, = panel index
    uint32_t modeCode = 0;
    uint32_t rangeCode = 0;
    uint32_t averaging = 1;
    bool operator==(const LogicalChannel&) const = default;
};

struct ChannelTable {
    std::vector<LogicalChannel> entries;
    // Per physical input: its logical channel, -1 when it is not in the table.
    std::array<int16_t, kAdcPanelCount> LChannelOfChannel{};
};

// What the table is built from: the page's controls.
struct ChannelSetUp {
    int connectionMode = 0;                       // list index: 0 common ground, 1 differential
    GroupCheck allChannels = GroupCheck::Unchecked;  // "Все каналы"
    PanelChecks checked{};                        // the panels' check boxes
    PanelIndices ranges{};                        // the panels' range indices
    uint32_t averaging = 1;                       // the averaging factor, 1..128
};

// With "Все каналы" checked: every active input, logical j = physical j, whatever the panels'
// check boxes say. Otherwise: the checked active panels in panel order, numbered from 0; none
// checked gives an empty table. A connection mode outside 0..1 gives an empty table; a range
// index outside 0..5 gives kNoRangeCode.
ChannelTable BuildChannelTable(const ChannelSetUp& setUp);

}  // namespace z210
