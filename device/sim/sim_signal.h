// The signal on one physical input: the sum of its terms, with seeded Gaussian noise.
#pragma once

#include <array>
#include <cstdint>

#include "sim_bench.h"

namespace z210sim {

// Fast seeded random source; the same seed replays the same noise bit for bit.
class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    double Gaussian();  // N(0, 1)

private:
    uint64_t NextBits();
    double Uniform();  // (0, 1]
    uint64_t state_;
    double spare_ = 0;
    bool hasSpare_ = false;
};

class InputSignal {
public:
    InputSignal() : noise_(1) {}
    InputSignal(const InputSource& source, uint64_t seed);

    // The noiseless value at time t (seconds), with the DAC outputs at that time.
    double Value(double t, const std::array<double, 2>& dac) const;
    // One noise draw; `averaged` conversions averaged together lower it by their square root.
    double Noise(uint32_t averaged);
    bool UsesDac() const { return usesDac_; }

private:
    InputSource source_;
    NoiseSource noise_;
    double noiseSigma_ = 0;
    bool usesDac_ = false;
};

}  // namespace z210sim
