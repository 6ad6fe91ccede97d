#include "sim_signal.h"

#include <cmath>

namespace z210sim {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

uint64_t NoiseSource::NextBits() {
    // splitmix64: small state, good statistics, cheap.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double NoiseSource::Uniform() { return (static_cast<double>(NextBits() >> 11) + 1.0) * 0x1.0p-53; }

double NoiseSource::Gaussian() {
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_;
    }
    // Box-Muller: two independent normal values per pair of uniforms.
    const double radius = std::sqrt(-2.0 * std::log(Uniform()));
    const double angle = kTwoPi * Uniform();
    spare_ = radius * std::sin(angle);
    hasSpare_ = true;
    return radius * std::cos(angle);
}

InputSignal::InputSignal(const InputSource& source, uint64_t seed) : source_(source), noise_(seed) {
    double variance = 0;
    for (const auto& term : source_.terms) {
        if (term.kind == SignalTerm::Kind::Noise) variance += term.value * term.value;
        if (term.kind == SignalTerm::Kind::Dac) usesDac_ = true;
    }
    noiseSigma_ = std::sqrt(variance);
}

double InputSignal::Value(double t, const std::array<double, 2>& dac) const {
    double v = 0;
    for (const auto& term : source_.terms) {
        switch (term.kind) {
            case SignalTerm::Kind::Constant: v += term.value; break;
            case SignalTerm::Kind::Sine:
                v += term.value * std::sin(kTwoPi * term.frequencyHz * t + term.phaseDeg * (kTwoPi / 360.0));
                break;
            case SignalTerm::Kind::Dac: v += dac[term.dacChannel & 1]; break;
            case SignalTerm::Kind::Noise: break;
        }
    }
    return v;
}

double InputSignal::Noise(uint32_t averaged) {
    if (noiseSigma_ == 0) return 0;
    return noise_.Gaussian() * noiseSigma_ / std::sqrt(static_cast<double>(averaged));
}

}  // namespace z210sim
