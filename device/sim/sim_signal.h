// What the inputs carry, and what one logical channel converts from them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim_bench.h"
#include "sim_noise.h"

namespace z210sim {

// One physical input: the sum of its terms, with its own seeded noise generator.
struct InputSignal {
    InputSource source;
    NoiseSource noise{1};
};

// One logical channel's conversions: its input (or the difference of a differential pair)
// averaged over the `averaging` reference ticks that end at each conversion tick. The terms are
// folded once, so a conversion costs one noise draw and one phasor step per sine: averaging
// turns each sine into a sine of the same frequency, scaled and shifted; the noise sigma falls
// by the square root of the averaging; constants and the DAC outputs keep their mean.
class ChannelSignal {
public:
    // revisitTicks: reference ticks from one conversion of this channel to its next (one frame).
    ChannelSignal(InputSignal& plus, InputSignal* minus, uint32_t averaging, int64_t revisitTicks);

    uint32_t Averaging() const { return averaging_; }
    bool UsesDac() const { return usesDac_; }
    // The input is a counter (see SignalTerm): its conversions are CounterCode, not Volts.
    bool Counts() const { return counts_; }
    // The counter's raw code at a conversion tick: one step per revisit, counted from tick 0.
    int32_t CounterCode(int64_t tick) {
        if (tick == counterNextTick_) {
            if (++counterCode_ == kCounterCodes) counterCode_ = 0;
        } else {
            counterCode_ = (counterStart_ + tick / revisitTicks_) % kCounterCodes;
        }
        counterNextTick_ = tick + revisitTicks_;
        return static_cast<int32_t>(counterCode_);
    }
    // The averaged volts at a conversion tick, dac1 and dac2 being the DAC outputs averaged over
    // the same ticks. Draws the noise, so each conversion is asked once.
    double Volts(int64_t tick, double dac1, double dac2) {
        double v = constant_;
        for (Sine& sine : sines_) {
            if (tick == sine.nextTick && sine.stepsLeft > 0) {
                const double re = sine.re * sine.stepRe - sine.im * sine.stepIm;
                sine.im = sine.re * sine.stepIm + sine.im * sine.stepRe;
                sine.re = re;
                --sine.stepsLeft;
            } else {
                Anchor(sine, tick);
            }
            sine.nextTick = tick + revisitTicks_;
            v += sine.amplitude * sine.im;
        }
        if (usesDac_) v += dacWeight_[0] * dac1 + dacWeight_[1] * dac2;
        if (noiseSigma_ > 0) v += noise_->Gaussian() * noiseSigma_;
        return v;
    }

private:
    struct Sine {
        double amplitude = 0;      // peak volts, times the averaging's gain
        double cyclesPerTick = 0;
        double phase = 0;          // radians at tick 0, plus the averaging's shift
        double stepRe = 1, stepIm = 0;  // rotation over one revisit
        double re = 1, im = 0;     // the phasor at the last conversion
        int64_t nextTick = -1;     // the conversion the phasor steps to
        uint32_t stepsLeft = 0;    // steps until the phasor is set exactly again
    };
    void Fold(const InputSignal& input, double sign, double& noiseVariance);
    static void Anchor(Sine& sine, int64_t tick);  // sets the phasor from sin and cos

    uint32_t averaging_;
    int64_t revisitTicks_;
    double constant_ = 0;
    std::vector<Sine> sines_;
    std::array<double, 2> dacWeight_{};
    bool usesDac_ = false;
    bool counts_ = false;
    int64_t counterStart_ = 0;
    int64_t counterCode_ = 0;       // the code of the last conversion
    int64_t counterNextTick_ = -1;  // the conversion that counts on from it
    double noiseSigma_ = 0;  // of the averaged value
    NoiseSource* noise_;
};

}  // namespace z210sim
