// An exact yardstick for the generator's sine (tests and benchmarks): the phase n * f * dt of
// sample n is reduced to its fraction of a cycle with integer arithmetic on the exact binary values
// of f and dt, and only then turned into a long-double sine, so it stays exact for any n.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace z210test {

__extension__ typedef unsigned __int128 Uint128;

// x > 0 as mantissa * 2^exponent with an odd mantissa.
struct BinaryValue {
    uint64_t mantissa = 0;
    int exponent = 0;
};

inline BinaryValue Decompose(double x) {
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent);
    BinaryValue value{static_cast<uint64_t>(std::ldexp(fraction, 53)), exponent - 53};
    while (!(value.mantissa & 1)) {
        value.mantissa >>= 1;
        ++value.exponent;
    }
    return value;
}

// The fraction in [0, 1) of n * f * dt cycles (f, dt > 0, or f = 0). Nothing when the product's
// binary point lies more than 127 bits down (choose other values then).
inline std::optional<long double> CycleFraction(uint64_t n, double f, double dt) {
    if (f == 0) return 0.0L;
    const BinaryValue a = Decompose(f);
    const BinaryValue b = Decompose(dt);
    const int shift = -(a.exponent + b.exponent);
    if (shift <= 0) return 0.0L;
    if (shift > 127) return std::nullopt;
    const Uint128 cycles = static_cast<Uint128>(n) * (static_cast<Uint128>(a.mantissa) * b.mantissa);  // mod 2^128
    const Uint128 fraction = cycles & ((static_cast<Uint128>(1) << shift) - 1);
    return std::ldexp(static_cast<long double>(fraction), -shift);
}

// Sample n of sin(2 pi f t) * amplitude + offset with t = n * dt, f in kHz and dt in ms.
inline std::optional<long double> ReferenceSample(uint64_t n, double fKHz, double dtMs, double amplitude,
                                                  double offset) {
    constexpr long double kTwoPi = 6.283185307179586476925286766559L;
    const std::optional<long double> fraction = CycleFraction(n, fKHz, dtMs);
    if (!fraction) return std::nullopt;
    return std::sin(kTwoPi * *fraction) * static_cast<long double>(amplitude) + static_cast<long double>(offset);
}

}  // namespace z210test
