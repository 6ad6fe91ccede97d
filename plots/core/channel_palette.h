// The colour of each of the 32 inputs, the same on every chart, in the chooser and in a figure:
// 32 colours chosen far apart from each other (CIE L*a*b* distance) and each dark enough to be read
// on white (a contrast of at least 3:1, the rule for lines and marks).
#pragma once

#include <cstdint>

namespace z210::plots {

inline constexpr int kPaletteSize = 32;

// 0xRRGGBB of physical channel `channel` (0-based); channels beyond 31 repeat the palette.
uint32_t ChannelRgb(int channel);

// The contrast ratio of a colour against white (1 to 21).
double ContrastOnWhite(uint32_t rgb);
// The CIE 1976 colour difference (Delta E*ab) of two colours.
double ColourDistance(uint32_t a, uint32_t b);

}  // namespace z210::plots
