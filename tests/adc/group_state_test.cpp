// "Все каналы" and the group lists over the active panels: all 32 in common ground, panels
// 1..16 in differential mode.
#include <gtest/gtest.h>

#include <initializer_list>

#include "adc/rules/group_state.h"

namespace {

using z210::GroupCheck;

// Mode 0 is common ground, where all 32 panels are active. Per the last case of the first test,
// any non-zero mode (2 as well as 1) counts as differential, where only panels 1..16 are active.
constexpr int kCommonGround = 0;
constexpr int kDifferential = 1;

// Check boxes with the given panels (1-based) checked.
z210::PanelChecks Checked(std::initializer_list<int> panels) {
    // The braces value-initialise every box to unchecked, so Checked({}) gives a row with nothing
    // checked. Panels are 1-based, hence the index panel - 1.
    z210::PanelChecks checks{};
    for (int panel : panels) checks[panel - 1] = true;
    return checks;
}

// The array is declared without braces, so fill(true) must come before the listed panels are
// cleared. AllBut({}) gives every box checked.
z210::PanelChecks AllBut(std::initializer_list<int> panels) {
    z210::PanelChecks checks;
    checks.fill(true);
    for (int panel : panels) checks[panel - 1] = false;
    return checks;
}

// Both ends are included: Range(17, 32) checks the 16 panels 17..32 and leaves 1..16 unchecked.
z210::PanelChecks Range(int first, int last) {
    z210::PanelChecks checks{};
    for (int panel = first; panel <= last; ++panel) checks[panel - 1] = true;
    return checks;
}

// Only the active panels decide the state. AllBut({20}) is Indeterminate in common ground but
// Checked in differential mode, because panel 20 is then ignored. AllBut({16}) stays Indeterminate
// because 16 is active in both modes. Range(17, 32) in differential mode leaves every active panel
// unchecked, giving Unchecked.
TEST(GroupState, AllChannelsFollowsTheActivePanels) {
    const struct {
        const char* what;
        z210::PanelChecks checks;
        int mode;
        GroupCheck expected;
    } cases[] = {
        {"all checked", AllBut({}), kCommonGround, GroupCheck::Checked},
        {"none checked", Checked({}), kCommonGround, GroupCheck::Unchecked},
        {"panel 20 unchecked", AllBut({20}), kCommonGround, GroupCheck::Indeterminate},
        {"panel 20 unchecked, differential", AllBut({20}), kDifferential, GroupCheck::Checked},
        {"panel 32 alone differs", AllBut({32}), kCommonGround, GroupCheck::Indeterminate},
        {"panel 1 alone differs", AllBut({1}), kCommonGround, GroupCheck::Indeterminate},
        {"panel 16 unchecked, differential", AllBut({16}), kDifferential, GroupCheck::Indeterminate},
        {"only 17..32 checked, differential", Range(17, 32), kDifferential, GroupCheck::Unchecked},
        {"only 17..32 checked", Range(17, 32), kCommonGround, GroupCheck::Indeterminate},
        {"only 1..16 checked, differential", Range(1, 16), kDifferential, GroupCheck::Checked},
        {"only 1..16 checked", Range(1, 16), kCommonGround, GroupCheck::Indeterminate},
        {"any non-zero mode is differential", AllBut({20}), 2, GroupCheck::Checked},
    };
    // Each row's text is streamed into the failure message so a failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(z210::GroupCheckOf(c.checks, c.mode), c.expected) << c.what;
}

z210::PanelIndices Same(int index) {
    z210::PanelIndices indices;
    indices.fill(index);
    return indices;
}

// Starts from a uniform row and gives one 1-based panel a different index.
z210::PanelIndices SameBut(int index, int panel, int other) {
    z210::PanelIndices indices = Same(index);
    indices[panel - 1] = other;
    return indices;
}

// GroupIndexOf returns the index the active panels share, or kNoSelection when they disagree.
// Panel 25 differing matters only in common ground, while panels 1 and 16 matter in both modes. A
// row that is uniformly kNoSelection also yields kNoSelection.
TEST(GroupState, GroupListShowsTheCommonIndexOrNoSelection) {
    const struct {
        const char* what;
        z210::PanelIndices indices;
        int mode;
        int expected;
    } cases[] = {
        {"all range 3", Same(3), kCommonGround, 3},
        {"all index 0", Same(0), kDifferential, 0},
        {"panel 25 differs", SameBut(3, 25, 5), kCommonGround, z210::kNoSelection},
        {"panel 25 differs, differential", SameBut(3, 25, 5), kDifferential, 3},
        {"panel 16 differs, differential", SameBut(2, 16, 1), kDifferential, z210::kNoSelection},
        {"panel 1 differs", SameBut(2, 1, 4), kDifferential, z210::kNoSelection},
        {"no panel has a selection", Same(z210::kNoSelection), kCommonGround, z210::kNoSelection},
    };
    for (const auto& c : cases) EXPECT_EQ(z210::GroupIndexOf(c.indices, c.mode), c.expected) << c.what;
}

}  // namespace
