// The channels' colours: 32 of them, far apart from each other and each readable on white.
#include <gtest/gtest.h>

#include <set>

#include "channel_palette.h"

namespace {

using z210::plots::ChannelRgb;

// Every pair of the 32 colours must be at least 25 apart, and each colour must reach 3:1 contrast
// on white. The set shows that all 32 are distinct.
TEST(ChannelPalette, ThirtyTwoColoursFarApartAndReadableOnWhite) {
    std::set<uint32_t> colours;
    for (int a = 0; a < 32; ++a) {
        colours.insert(ChannelRgb(a));
        EXPECT_GE(z210::plots::ContrastOnWhite(ChannelRgb(a)), 3.0) << "channel " << a + 1 << " on white";
        for (int b = a + 1; b < 32; ++b)
            EXPECT_GE(z210::plots::ColourDistance(ChannelRgb(a), ChannelRgb(b)), 25.0)
                << "channels " << a + 1 << " and " << b + 1;
    }
    EXPECT_EQ(colours.size(), 32u);
}

// Anchors both measures at known points: black and white give contrasts of 21 and 1 and are 100
// apart, while equal colours are 0 apart.
TEST(ChannelPalette, ContrastAndDistanceReadAsTheirDefinitionsSay) {
    EXPECT_NEAR(z210::plots::ContrastOnWhite(0x000000), 21.0, 1e-9);
    EXPECT_NEAR(z210::plots::ContrastOnWhite(0xffffff), 1.0, 1e-9);
    EXPECT_NEAR(z210::plots::ContrastOnWhite(0x767676), 4.54, 0.01) << "the usual grey of 4.5:1";
    EXPECT_NEAR(z210::plots::ColourDistance(0x000000, 0xffffff), 100.0, 0.01) << "L* from 0 to 100";
    EXPECT_EQ(z210::plots::ColourDistance(0x123456, 0x123456), 0.0);
    EXPECT_EQ(ChannelRgb(32), ChannelRgb(0)) << "beyond 32 the palette repeats";
}

}  // namespace
