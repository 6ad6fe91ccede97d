#include "sim_signal.h"

#include <cmath>

namespace z210sim {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// A phasor stepped this often is set from sin and cos again; the rounding of the steps in
// between stays below 1e-12 of the amplitude.
constexpr uint32_t kStepsBetweenAnchors = 1024;

}  // namespace

ChannelSignal::ChannelSignal(InputSignal& plus, InputSignal* minus, uint32_t averaging, int64_t revisitTicks)
    : averaging_(averaging), revisitTicks_(revisitTicks), noise_(&plus.noise) {
    for (const auto& term : plus.source.terms) {
        if (term.kind != SignalTerm::Kind::Counter) continue;
        counts_ = true;
        counterStart_ = (static_cast<int64_t>(term.value) % kCounterCodes + kCounterCodes) % kCounterCodes;
        return;
    }
    double noiseVariance = 0;
    Fold(plus, 1.0, noiseVariance);
    if (minus) Fold(*minus, -1.0, noiseVariance);
    // The two inputs' noises are independent: one draw of their joint sigma stands for both.
    noiseSigma_ = std::sqrt(noiseVariance / averaging_);
}

void ChannelSignal::Fold(const InputSignal& input, double sign, double& noiseVariance) {
    for (const auto& term : input.source.terms) {
        switch (term.kind) {
            case SignalTerm::Kind::Constant: constant_ += sign * term.value; break;
            case SignalTerm::Kind::Dac:
                dacWeight_[term.dacChannel & 1] += sign;
                usesDac_ = true;
                break;
            case SignalTerm::Kind::Noise: noiseVariance += term.value * term.value; break;
            case SignalTerm::Kind::Counter: break;  // only the first input of a pair counts
            case SignalTerm::Kind::Sine: {
                // The mean of the sine over ticks t-n+1..t is the sine at t times the gain
                // (1/n) * sum over a < n of exp(-i w a).
                Sine sine;
                sine.cyclesPerTick = term.frequencyHz / kReferenceHz;
                const double radiansPerTick = kTwoPi * sine.cyclesPerTick;
                double gainRe = 0, gainIm = 0;
                for (uint32_t a = 0; a < averaging_; ++a) {
                    gainRe += std::cos(radiansPerTick * a);
                    gainIm -= std::sin(radiansPerTick * a);
                }
                sine.amplitude = sign * term.value * std::hypot(gainRe, gainIm) / averaging_;
                sine.phase = term.phaseDeg * (kTwoPi / 360.0) + std::atan2(gainIm, gainRe);
                const double step = kTwoPi * std::fmod(sine.cyclesPerTick * static_cast<double>(revisitTicks_), 1.0);
                sine.stepRe = std::cos(step);
                sine.stepIm = std::sin(step);
                sines_.push_back(sine);
                break;
            }
        }
    }
}

void ChannelSignal::Anchor(Sine& sine, int64_t tick) {
    const double angle = kTwoPi * std::fmod(sine.cyclesPerTick * static_cast<double>(tick), 1.0) + sine.phase;
    sine.re = std::cos(angle);
    sine.im = std::sin(angle);
    sine.stepsLeft = kStepsBetweenAnchors;
}

}  // namespace z210sim
