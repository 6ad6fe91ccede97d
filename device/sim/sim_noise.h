// The seeded Gaussian source of the simulated inputs, open to tests as well: the same seed
// replays the same draws bit for bit.
#pragma once

#include <cstdint>

namespace z210sim {

class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed) : state_(seed) {}
    double Gaussian();  // N(0, 1)
    double Uniform();   // (0, 1]

private:
    uint64_t NextBits();
    double Tail(bool negative);
    uint64_t state_;
};

}  // namespace z210sim
