#include "sim_noise.h"

#include <array>
#include <cmath>

namespace z210sim {

namespace {

// Ziggurat of 128 layers of equal area under the right half of exp(-x^2/2): a draw picks a
// layer and a point in it, and is done when the point lies inside the curve's rectangle part
// (about 99 % of draws: one random word, one compare, one multiply).
constexpr int kLayers = 128;
constexpr double kTailStart = 3.442619855899;        // right edge of the lowest layer's rectangle
constexpr double kLayerArea = 9.91256303526217e-3;  // area of every layer

struct Ziggurat {
    // Right edges: edge[1] = kTailStart falling to edge[kLayers] = 0; edge[0] is the width the
    // lowest layer (rectangle plus tail) would have as a rectangle of its area.
    std::array<double, kLayers + 1> edge{};
    std::array<double, kLayers> inner{};  // edge[i + 1] / edge[i]: the share of layer i under the curve
};

double Density(double x) { return std::exp(-0.5 * x * x); }

Ziggurat MakeZiggurat() {
    Ziggurat z;
    double height = Density(kTailStart);
    z.edge[0] = kLayerArea / height;
    z.edge[1] = kTailStart;
    for (int i = 2; i < kLayers; ++i) {
        height += kLayerArea / z.edge[i - 1];
        z.edge[i] = std::sqrt(-2.0 * std::log(height));
    }
    z.edge[kLayers] = 0;
    for (int i = 0; i < kLayers; ++i) z.inner[i] = z.edge[i + 1] / z.edge[i];
    return z;
}

const Ziggurat& TheZiggurat() {
    static const Ziggurat ziggurat = MakeZiggurat();
    return ziggurat;
}

}  // namespace

uint64_t NoiseSource::NextBits() {
    // splitmix64: small state, good statistics, cheap.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double NoiseSource::Uniform() { return (static_cast<double>(NextBits() >> 11) + 1.0) * 0x1.0p-53; }

// Beyond kTailStart: exponential proposals accepted under the Gaussian tail.
double NoiseSource::Tail(bool negative) {
    double x = 0, y = 0;
    do {
        x = std::log(Uniform()) / kTailStart;
        y = std::log(Uniform());
    } while (-2.0 * y < x * x);
    return negative ? x - kTailStart : kTailStart - x;
}

double NoiseSource::Gaussian() {
    const Ziggurat& z = TheZiggurat();
    for (;;) {
        const uint64_t bits = NextBits();
        const auto layer = static_cast<int>(bits & (kLayers - 1));
        // The upper 54 bits as a signed fraction in [-1, 1), independent of the layer's 7 bits.
        const double u = static_cast<double>(static_cast<int64_t>(bits) >> 10) * 0x1.0p-53;
        if (std::abs(u) < z.inner[layer]) return u * z.edge[layer];
        if (layer == 0) return Tail(u < 0);
        // The wedge beyond the rectangle part: a height drawn between the layer's bottom and
        // top (relative to the curve at x) must fall under the curve.
        const double x = u * z.edge[layer];
        const double bottom = std::exp(-0.5 * (z.edge[layer] * z.edge[layer] - x * x));
        const double top = std::exp(-0.5 * (z.edge[layer + 1] * z.edge[layer + 1] - x * x));
        if (bottom + Uniform() * (top - bottom) < 1.0) return x;
    }
}

}  // namespace z210sim
