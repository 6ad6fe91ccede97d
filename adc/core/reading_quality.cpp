/*
 * Gives the window statistics and the noise floor per bin, the latter as a median of bin powers
 * floored against the strongest bin. It also tests whether the DC bins hold more than the pattern
 * ConstantBins gives for a constant.
 */
#include "adc/core/reading_quality.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace z210 {

namespace {

constexpr uint32_t kNoiseBins = 2048;
constexpr uint32_t kFewestNoiseBins = 16;
// The residual of the DC bins counts as a tone above this many times their expected noise power.
constexpr double kDcResidualRatio = 20.0;

}  // namespace

// w = sum c_k cos(k theta) and v = sum k c_k sin(k theta) are sampled on min(n, 256) points of one
// period. Scaling by n / grid makes the sums stand for sums over n samples. No samples or no
// coefficients give zero moments.
WindowMoments MomentsOf(const WindowCoefficients& coefficients, uint32_t n) {
    WindowMoments moments;
    if (n == 0 || coefficients.count == 0) return moments;
    // w^4 has degree 4 (K - 1) <= 124: a grid of 256 points averages it exactly.
    const uint32_t grid = std::min<uint32_t>(n, 256);
    const double step = 2.0 * M_PI / grid;
    for (uint32_t j = 0; j < grid; ++j) {
        double w = 0.0, v = 0.0;
        for (uint16_t k = 0; k < coefficients.count; ++k) {
            w += coefficients.c[k] * std::cos(k * step * j);
            v += k * coefficients.c[k] * std::sin(k * step * j);
        }
        moments.sum += w;
        moments.squares += w * w;
        moments.fourth += w * w * w * w;
        moments.slopeSquares += v * v * w * w;
    }
    const double scale = static_cast<double>(n) / grid;
    moments.sum *= scale;
    moments.squares *= scale;
    moments.fourth *= scale;
    moments.slopeSquares *= scale;
    return moments;
}

double NoiseBinPowerOf(double* powers, uint32_t count) {
    if (count < kFewestNoiseBins) return std::numeric_limits<double>::quiet_NaN();
    double* middle = powers + count / 2;
    std::nth_element(powers, middle, powers + count);
    // The median of exponentially distributed powers is ln 2 times their mean, so dividing by ln 2
    // gives the mean. nth_element reorders the caller's array.
    return *middle / std::log(2.0);
}

double NoiseBinPower(const double* f, uint32_t n, const NoiseBinsLeftOut& leftOut) {
    const uint32_t half = n / 2;
    if (leftOut.from >= half) return std::numeric_limits<double>::quiet_NaN();
    const uint32_t span = half - leftOut.from;
    // The stride keeps at most 2048 bins. For example, half = 65536 and from = 4 give a span of
    // 65532 and a stride of 32.
    const uint32_t stride = (span + kNoiseBins - 1) / kNoiseBins;
    std::array<double, kNoiseBins> powers;
    uint32_t count = 0;
    for (uint32_t k = leftOut.from; k < half && count < kNoiseBins; k += stride) {
        if (k >= leftOut.first && k <= leftOut.last) continue;
        const double re = f[k], im = f[half + k];
        powers[count++] = re * re + im * im;
    }
    return NoiseBinPowerOf(powers.data(), count);
}

double AtLeastRounding(double noiseBinPower, double largestBinPower) {
    constexpr double kRoundingAmplitude = 1e-12;
    const double floor = kRoundingAmplitude * kRoundingAmplitude * largestBinPower;
    return std::isnan(noiseBinPower) ? noiseBinPower : std::max(noiseBinPower, floor);
}

double DcBinsResidual(const std::complex<double>* bins, const std::complex<double>* constant, uint32_t count) {
    std::complex<double> along = 0.0;
    double norm = 0.0;
    for (uint32_t k = 0; k < count; ++k) {
        along += std::conj(constant[k]) * bins[k];
        norm += std::norm(constant[k]);
    }
    // d is the real least-squares multiple of the constant's pattern. With a zero pattern, d is 0
    // and the residual is all the bins' power.
    const double d = norm > 0 ? along.real() / norm : 0.0;
    double residual = 0.0;
    for (uint32_t k = 0; k < count; ++k) residual += std::norm(bins[k] - d * constant[k]);
    return residual;
}

bool ToneInDcBins(const std::complex<double>* bins, const std::complex<double>* constant, uint32_t count,
                  double noiseBinPower) {
    if (count < 2 || !(noiseBinPower > 0)) return false;
    // For example, 3 bins with a noise power of 1e-6 need a residual above 6e-5.
    return DcBinsResidual(bins, constant, count) > kDcResidualRatio * count * noiseBinPower;
}

// A constant of 1 under the window puts n c_0 in bin 0 and n c_k / 2 in bin k, the other half
// going to bin -k. Bins past the coefficients get 0.
void ConstantBins(const WindowCoefficients& coefficients, uint32_t n, std::complex<double>* bins, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k)
        bins[k] = k < coefficients.count ? n * coefficients.c[k] * (k == 0 ? 1.0 : 0.5) : 0.0;
}

}  // namespace z210
