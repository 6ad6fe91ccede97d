// The seeded Gaussian source of the simulated inputs, open to tests as well: the same seed
// replays the same draws bit for bit.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace z210sim {

class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed);

    // N(0, 1). A ziggurat of equal-area layers under the bell: a draw picks a layer and a point
    // in it, and is done at once when the point lies in the layer's part under the curve (about
    // 99 % of draws: one random word, one compare, one multiply).
    double Gaussian() {
        const uint64_t bits = NextBits();
        const auto layer = static_cast<size_t>(bits & (kLayers - 1));
        // The upper 54 bits as a signed fraction in [-1, 1), independent of the layer's 7 bits.
        const double u = static_cast<double>(static_cast<int64_t>(bits) >> 10) * 0x1.0p-53;
        if (std::abs(u) < ziggurat_->inner[layer]) return u * ziggurat_->edge[layer];
        return Outside(layer, u);
    }
    double Uniform() { return (static_cast<double>(NextBits() >> 11) + 1.0) * 0x1.0p-53; }  // (0, 1]

    static constexpr size_t kLayers = 128;
    struct Ziggurat {
        // Right edges: edge[1] (where the tail begins) falling to edge[kLayers] = 0; edge[0] is
        // the width the lowest layer (rectangle plus tail) would have as a rectangle of its area.
        std::array<double, kLayers + 1> edge{};
        std::array<double, kLayers> inner{};  // edge[i + 1] / edge[i]: layer i's part under the curve
    };

private:
    uint64_t NextBits() {
        // splitmix64: small state, good statistics, cheap.
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double Outside(size_t layer, double u);  // the tail, or a layer's wedge
    double Tail(bool negative);

    uint64_t state_;
    const Ziggurat* ziggurat_;
};

}  // namespace z210sim
