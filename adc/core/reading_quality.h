// How far a reading can be trusted: the record's own noise read off its spectrum, the standard
// uncertainty (k = 1) it gives each value, and whether the tone lies where the method can measure
// it. Plain arithmetic on the transform the measurement made; nothing is allocated.
#pragma once

#include <complex>
#include <cstdint>

#include "adc/core/window_table.h"

namespace z210 {

// Why a reading lies outside its method's valid domain, in order of precedence.
enum class ReadingDomain : uint8_t {
    Valid,
    NoTone,            // no tone stands out of the noise (amplitude below 20 u); AC and frequency are not readings
    FewCycles,         // the tone's band reaches into the DC bins, or the record holds too few of its cycles
    BandEdge,          // the tone's band is cut at the Nyquist frequency
    FitNoConvergence,  // the sine fit did not settle; the values are the spectrum method's
    FitResidual,       // what the sine fit leaves is not white noise (another tone, distortion)
};

// A tone is present when its amplitude is at least this many standard uncertainties of itself.
inline constexpr double kDetectionRatio = 20.0;

// Sums over the N window values the uncertainties need.
struct WindowMoments {
    double sum = 0.0;           // sum of w
    double squares = 0.0;       // sum of w^2
    double fourth = 0.0;        // sum of w^4
    double slopeSquares = 0.0;  // sum of (v w)^2, v[n] = sum of k c_k sin(2 pi k n / N): how a
                                // frequency error weighs in the spectrum method's band
};
// Exact for the periodic cosine-sum window of N values (its powers are trigonometric polynomials,
// averaged without error on a grid finer than their degree).
WindowMoments MomentsOf(const WindowCoefficients& coefficients, uint32_t n);

// Bins of the transform that a noise estimate leaves out: the DC bins below `from`, and a tone's
// bins from..last (empty when last < first).
struct NoiseBinsLeftOut {
    uint32_t from = 0;
    int64_t first = 0;
    int64_t last = -1;
};

// The noise power per bin, E|F_k|^2 (sigma^2 times the sum of w^2 for white noise of variance
// sigma^2), from the median of |F_k|^2 / ln 2 over at most 2048 bins spread evenly across the
// half-complex transform f of length n, outside `leftOut`. NaN when fewer than 16 bins remain.
double NoiseBinPower(const double* f, uint32_t n, const NoiseBinsLeftOut& leftOut);

// The same median over |F_k|^2 given directly (a short transform's bins); `powers` is reordered.
double NoiseBinPowerOf(double* powers, uint32_t count);

// The noise power per bin, never below what the transform's own rounding leaves beside the largest
// bin (a relative amplitude of 1e-12): a record without noise (a simulated constant) has a floor
// of rounding, against which neither a tone nor the DC bins' pattern may be judged.
double AtLeastRounding(double noiseBinPower, double largestBinPower);

// True when the DC bins hold more than a constant does: the multiple of `constant` (the bins a
// constant of 1 gives) that fits them best is taken out, and what is left is more than 20 times
// the noise power those bins hold.
bool ToneInDcBins(const std::complex<double>* bins, const std::complex<double>* constant, uint32_t count,
                  double noiseBinPower);
// What is left of the DC bins once the best multiple of `constant` is taken out (their power).
double DcBinsResidual(const std::complex<double>* bins, const std::complex<double>* constant, uint32_t count);

// The DC bins a constant of 1 gives under the window: F_0 = N c_0, F_k = N c_k / 2 (at most `count`).
void ConstantBins(const WindowCoefficients& coefficients, uint32_t n, std::complex<double>* bins, uint32_t count);

// Bin k of the half-complex transform f of length n.
inline std::complex<double> BinOf(const double* f, uint32_t n, uint32_t k) {
    const uint32_t half = n / 2;
    return k == 0 ? std::complex<double>(f[0], 0.0) : std::complex<double>(f[k], f[half + k]);
}

}  // namespace z210
