// The logical channel table from the connection mode, "Все каналы", the panels' check boxes and
// ranges and the averaging factor, with each input's logical channel.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "adc/rules/channel_table.h"

namespace {

using z210::GroupCheck;

// Only 0 and 1 are known modes. kNoSelection, or any other code such as 2, gives an empty table
// even with the group checked.
constexpr int kCommonGround = 0;
constexpr int kDifferential = 1;

// A set-up with the given panels (1-based) checked; panel k has range index k mod 6.
z210::ChannelSetUp Panels(int mode, GroupCheck all, std::initializer_list<int> checkedPanels, uint32_t averaging = 1) {
    z210::ChannelSetUp setUp;
    setUp.connectionMode = mode;
    setUp.allChannels = all;
    for (int panel : checkedPanels) setUp.checked[panel - 1] = true;
    for (int k = 0; k < z210::kAdcPanelCount; ++k) setUp.ranges[k] = k % 6;
    setUp.averaging = averaging;
    return setUp;
}

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;  // (logical, physical)

// Pairs come out in table order, so the comparison also checks that logical numbers rise with
// physical input.
Pairs LogicalPhysical(const z210::ChannelTable& table) {
    Pairs pairs;
    for (const auto& e : table.entries) pairs.emplace_back(e.logical, e.physical);
    return pairs;
}

Pairs Identity(uint32_t count) {
    Pairs pairs;
    for (uint32_t j = 0; j < count; ++j) pairs.emplace_back(j, j);
    return pairs;
}

TEST(ChannelTable, EntriesFollowModeGroupAndCheckBoxes) {
    const struct {
        const char* what;
        z210::ChannelSetUp setUp;
        Pairs expected;
    } cases[] = {
        {"panels 3, 7, 20", Panels(kCommonGround, GroupCheck::Unchecked, {3, 7, 20}), {{0, 2}, {1, 6}, {2, 19}}},
        {"panels 3, 7, 20, differential", Panels(kDifferential, GroupCheck::Unchecked, {3, 7, 20}), {{0, 2}, {1, 6}}},
        {"indeterminate group counts as off", Panels(kCommonGround, GroupCheck::Indeterminate, {32, 1}),
         {{0, 0}, {1, 31}}},
        {"group on: every input, whatever the boxes", Panels(kCommonGround, GroupCheck::Checked, {5}), Identity(32)},
        {"group on, differential", Panels(kDifferential, GroupCheck::Checked, {}), Identity(16)},
        {"nothing checked", Panels(kCommonGround, GroupCheck::Unchecked, {}), {}},
        {"only inactive panels checked", Panels(kDifferential, GroupCheck::Unchecked, {17, 32}), {}},
        {"no connection mode selected", Panels(z210::kNoSelection, GroupCheck::Checked, {1, 2}), {}},
        {"unknown connection mode", Panels(2, GroupCheck::Checked, {1, 2}), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LogicalPhysical(z210::BuildChannelTable(c.setUp)), c.expected) << c.what;
}

TEST(ChannelTable, EntriesCarryModeRangeAndAveragingCodes) {
    z210::ChannelSetUp setUp = Panels(kDifferential, GroupCheck::Unchecked, {2, 9, 16}, 37);
    setUp.ranges[1] = 5;
    setUp.ranges[8] = 0;
    setUp.ranges[15] = z210::kNoSelection;
    const z210::ChannelTable table = z210::BuildChannelTable(setUp);
    const std::vector<z210::LogicalChannel> expected{
        {0, 1, 1, 5, 37},
        {1, 8, 1, 0, 37},
        {2, 15, 1, z210::kNoRangeCode, 37},
    };
    EXPECT_EQ(table.entries, expected);
    // The last common-ground entry has range 31 mod 6 = 1.
    EXPECT_EQ(z210::BuildChannelTable(Panels(kCommonGround, GroupCheck::Checked, {}, 128)).entries.at(31),
              (z210::LogicalChannel{31, 31, 0, 31 % 6, 128}));
}

TEST(ChannelTable, EachInputKnowsItsLogicalChannel) {
    const z210::ChannelTable table = z210::BuildChannelTable(Panels(kCommonGround, GroupCheck::Unchecked, {3, 7, 20}));
    for (int k = 0; k < z210::kAdcPanelCount; ++k) {
        // Inputs without a logical channel hold −1. Checked inputs 2, 6 and 19 hold their logical
        // numbers 0, 1 and 2.
        const int expected = k == 2 ? 0 : k == 6 ? 1 : k == 19 ? 2 : -1;
        EXPECT_EQ(table.LChannelOfChannel[k], expected) << "input " << k;
    }
    const z210::ChannelTable all = z210::BuildChannelTable(Panels(kDifferential, GroupCheck::Checked, {}));
    for (int k = 0; k < z210::kAdcPanelCount; ++k)
        EXPECT_EQ(all.LChannelOfChannel[k], k < 16 ? k : -1) << "input " << k;
    const z210::ChannelTable none = z210::BuildChannelTable(Panels(kCommonGround, GroupCheck::Unchecked, {}));
    // An empty table leaves every input at −1.
    for (int k = 0; k < z210::kAdcPanelCount; ++k) EXPECT_EQ(none.LChannelOfChannel[k], -1) << "input " << k;
}

}  // namespace
