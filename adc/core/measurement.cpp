#include "adc/core/measurement.h"

#include <algorithm>
#include <cmath>

namespace z210 {

namespace {

struct WeightedSums {
    double linear = 0.0;     // sum of x w
    double quadratic = 0.0;  // sum of x (x w)
};

// Both sums in one pass, with eight partial sums so the pass runs at memory speed.
WeightedSums SumWeighted(const double* __restrict x, const double* __restrict w, uint32_t n) {
    constexpr uint32_t kLanes = 8;
    double linear[kLanes] = {}, quadratic[kLanes] = {};
    uint32_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (uint32_t lane = 0; lane < kLanes; ++lane) {
            const double weighted = x[i + lane] * w[i + lane];
            linear[lane] += weighted;
            quadratic[lane] += x[i + lane] * weighted;
        }
    }
    WeightedSums sums;
    for (; i < n; ++i) {
        const double weighted = x[i] * w[i];
        sums.linear += weighted;
        sums.quadratic += x[i] * weighted;
    }
    for (uint32_t lane = 0; lane < kLanes; ++lane) {
        sums.linear += linear[lane];
        sums.quadratic += quadratic[lane];
    }
    return sums;
}

// X[k]^2 / 2 for 0 < k < N/2 (half = N/2), from the transform's output f.
double HalfSquaredMagnitude(const double* f, uint32_t half, uint32_t k) {
    const double scale = 1.0 / half;
    const double re = f[k] * scale, im = f[half + k] * scale;
    return (re * re + im * im) / 2;
}

// DC value from bins 0 .. D-1 (those below N/2 only): the signed root of their power.
double SpectrumDc(const double* f, uint32_t n, uint32_t dcBins, double windowPower) {
    const uint32_t half = n / 2;
    const double x0 = f[0] / n;
    double power = x0 * x0;
    for (uint32_t k = 1; k < dcBins && k < half; ++k) power += HalfSquaredMagnitude(f, half, k);
    const double dc = std::sqrt(power / windowPower);
    if (!std::isfinite(dc)) return 0.0;
    return x0 < 0 ? -dc : dc;
}

struct BandPower {
    double power = 0.0;     // P: sum of X[k]^2 / 2
    double weighted = 0.0;  // M: sum of k X[k]^2 / 2
};

BandPower SpectrumBand(const double* f, uint32_t n, int peak, uint32_t halfWidth) {
    const uint32_t half = n / 2;
    BandPower band;
    const BinBand bins = PeakBand(peak, halfWidth, half);
    for (int64_t k = bins.first; k <= bins.last; ++k) {
        const double p = HalfSquaredMagnitude(f, half, static_cast<uint32_t>(k));
        band.power += p;
        band.weighted += static_cast<double>(k) * p;
    }
    return band;
}

}  // namespace

BinBand PeakBand(int peak, uint32_t halfWidth, uint32_t half) {
    return {std::max<int64_t>(int64_t{peak} - halfWidth, int64_t{halfWidth} + 1),
            std::min<int64_t>(int64_t{peak} + halfWidth - 1, int64_t{half} - 1)};
}

double ConvertAmplitude(double rms, AmplitudeType amplitudeType) {
    return amplitudeType == AmplitudeType::Rms ? rms : rms * std::sqrt(2.0);
}

MeasureOutcome MeasureBySums(const double* x, const double* w, uint32_t n, int parameterType, double windowSum,
                             AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values) {
    if (parameterType != kParameterDc && parameterType != kParameterAc && parameterType != kParameterAcDc)
        return MeasureOutcome::Done;
    if (n == 0 || !(windowSum > 0)) return MeasureOutcome::Done;
    const WeightedSums sums = SumWeighted(x, w, n);
    const double mean = sums.linear / windowSum;
    if (parameterType != kParameterAc) values.dc = mean;
    if (parameterType == kParameterDc) return MeasureOutcome::Done;
    if (parameterType == kParameterAcDc && stop.Raised()) return MeasureOutcome::Stopped;
    const double meanSquare = sums.quadratic / windowSum;
    values.ac = ConvertAmplitude(std::sqrt(std::fabs(meanSquare - mean * mean)), amplitudeType);
    return MeasureOutcome::Done;
}

MeasureOutcome MeasureBySpectrum(double* x, const double* w, double* spectrum, TSpectrumAnalyzer& analyzer,
                                 int parameterType, double windowPower, double frameFreq,
                                 AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values) {
    if (parameterType != kParameterDc && parameterType != kParameterAc && parameterType != kParameterAcDc)
        return MeasureOutcome::Done;
    analyzer.ApplyWindow(x, w);
    if (stop.Raised()) return MeasureOutcome::Stopped;
    return MeasureWindowedSpectrum(x, spectrum, analyzer, parameterType, windowPower, frameFreq, amplitudeType, stop,
                                   values);
}

MeasureOutcome MeasureWindowedSpectrum(const double* windowed, double* spectrum, TSpectrumAnalyzer& analyzer,
                                       int parameterType, double windowPower, double frameFreq,
                                       AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values) {
    if (parameterType != kParameterDc && parameterType != kParameterAc && parameterType != kParameterAcDc)
        return MeasureOutcome::Done;
    const uint32_t n = analyzer.Length();
    if (!analyzer.Transform(windowed, spectrum) || stop.Raised()) return MeasureOutcome::Stopped;
    if (parameterType == kParameterDc) {
        values.dc = SpectrumDc(spectrum, n, analyzer.DcBins(), windowPower);
        return MeasureOutcome::Done;
    }
    // The floor of the search (-67108864, which the analyser raises to -6e7) is below every
    // magnitude, so the search on squared magnitudes finds the same bin.
    const int peak = analyzer.FindPeakInSpectrum(spectrum);
    if (stop.Raised()) return MeasureOutcome::Stopped;
    const BandPower band = peak < 0 ? BandPower{} : SpectrumBand(spectrum, n, peak, analyzer.HalfWidth());
    const double relative = band.power / windowPower;
    if (!(relative > 0) || !std::isfinite(relative)) return MeasureOutcome::NoSignal;
    values.ac = ConvertAmplitude(std::sqrt(relative), amplitudeType);
    if (parameterType == kParameterAc) {
        values.frequency = band.weighted / band.power * frameFreq / n;
        return MeasureOutcome::Done;
    }
    if (stop.Raised()) return MeasureOutcome::Stopped;
    values.dc = SpectrumDc(spectrum, n, analyzer.DcBins(), windowPower);
    return MeasureOutcome::Done;
}

}  // namespace z210
