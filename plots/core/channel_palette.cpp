/*
 * Converts 0xRRGGBB colours from sRGB to linear light. From there it either takes the relative
 * luminance, for the contrast against white, or goes through CIE XYZ with the D65 white to L*a*b*,
 * for the colour difference. ChannelRgb only indexes the fixed table.
 */
#include "channel_palette.h"

#include <array>
#include <cmath>

namespace z210::plots {

namespace {

// Picked greedily from the sRGB colours with a contrast of 3:1 or more on white, each the farthest
// from those before it; neighbouring channels therefore differ most.
constexpr std::array<uint32_t, kPaletteSize> kPalette{
    0x005ad2, 0x00a500, 0xff0000, 0x5a3c1e, 0xff00a5, 0x0000ff, 0x0096b4, 0xa59600,
    0xb478a5, 0xb41e3c, 0xd24bff, 0x00693c, 0x780078, 0xe1782d, 0x1e3c69, 0x3c0fb4,
    0x969678, 0x0096f0, 0xc37869, 0x4b7800, 0xb478f0, 0x781e4b, 0x1e4b4b, 0x872d00,
    0x96691e, 0xff004b, 0xd25ab4, 0xff4b87, 0x00a55a, 0x00a596, 0x694b5a, 0x694b96};

// Undoes the sRGB transfer curve for the 8-bit component at bit `shift` (16 red, 8 green, 0 blue):
// a linear segment near black, a 2.4 power above it.
double Linear(uint32_t rgb, int shift) {
    const double c = static_cast<double>((rgb >> shift) & 0xff) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Lab {
    double l, a, b;
};

Lab LabOf(uint32_t rgb) {
    const double r = Linear(rgb, 16), g = Linear(rgb, 8), b = Linear(rgb, 0);
    // The sRGB linear-to-XYZ matrix; X and Z are divided by the white point's values so that white
    // maps to 1, 1, 1.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The L*a*b* function: a cube root above (6/29)^3 and a straight line below it, which keeps
    // the slope near black finite.
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

}  // namespace

uint32_t ChannelRgb(int channel) {
    // The double remainder also maps negative channels into range: -1 gives 31, and 33 gives 1.
    const int i = ((channel % kPaletteSize) + kPaletteSize) % kPaletteSize;
    return kPalette[static_cast<size_t>(i)];
}

double ContrastOnWhite(uint32_t rgb) {
    const double luminance = 0.2126 * Linear(rgb, 16) + 0.7152 * Linear(rgb, 8) + 0.0722 * Linear(rgb, 0);
    // The ratio of white's luminance plus 0.05 to the colour's luminance plus 0.05: black gives
    // 21, white gives 1.
    return 1.05 / (luminance + 0.05);
}

double ColourDistance(uint32_t a, uint32_t b) {
    const Lab p = LabOf(a), q = LabOf(b);
    return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

}  // namespace z210::plots
