#include "sim_noise.h"

namespace z210sim {

namespace {

constexpr double kTailStart = 3.442619855899;        // right edge of the lowest layer's rectangle
constexpr double kLayerArea = 9.91256303526217e-3;  // area of every layer (128 layers)

double Density(double x) { return std::exp(-0.5 * x * x); }

NoiseSource::Ziggurat MakeZiggurat() {
    constexpr size_t kLayers = NoiseSource::kLayers;
    NoiseSource::Ziggurat z;
    double height = Density(kTailStart);
    z.edge[0] = kLayerArea / height;
    z.edge[1] = kTailStart;
    for (size_t i = 2; i < kLayers; ++i) {
        height += kLayerArea / z.edge[i - 1];
        z.edge[i] = std::sqrt(-2.0 * std::log(height));
    }
    z.edge[kLayers] = 0;
    for (size_t i = 0; i < kLayers; ++i) z.inner[i] = z.edge[i + 1] / z.edge[i];
    return z;
}

const NoiseSource::Ziggurat& TheZiggurat() {
    static const NoiseSource::Ziggurat ziggurat = MakeZiggurat();
    return ziggurat;
}

}  // namespace

NoiseSource::NoiseSource(uint64_t seed) : state_(seed), ziggurat_(&TheZiggurat()) {}

// Beyond kTailStart: exponential proposals accepted under the Gaussian tail.
double NoiseSource::Tail(bool negative) {
    double x = 0, y = 0;
    do {
        x = std::log(Uniform()) / kTailStart;
        y = std::log(Uniform());
    } while (-2.0 * y < x * x);
    return negative ? x - kTailStart : kTailStart - x;
}

double NoiseSource::Outside(size_t layer, double u) {
    if (layer == 0) return Tail(u < 0);
    // The wedge beyond the part under the curve: a height drawn between the layer's bottom and
    // top (relative to the curve at x) must fall under the curve; else a fresh draw.
    const double x = u * ziggurat_->edge[layer];
    const double bottom = std::exp(-0.5 * (ziggurat_->edge[layer] * ziggurat_->edge[layer] - x * x));
    const double top = std::exp(-0.5 * (ziggurat_->edge[layer + 1] * ziggurat_->edge[layer + 1] - x * x));
    if (bottom + Uniform() * (top - bottom) < 1.0) return x;
    return Gaussian();
}

}  // namespace z210sim
