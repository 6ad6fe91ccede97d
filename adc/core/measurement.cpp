#include "adc/core/measurement.h"

#include <algorithm>
#include <cmath>

#include "adc/core/sine_fit.h"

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

bool Measured(int parameterType) {
    return parameterType == kParameterDc || parameterType == kParameterAc || parameterType == kParameterAcDc;
}

// The domain of a reading from what the record shows, in order of precedence.
ReadingDomain DomainOf(bool toneInDcBins, bool tonePresent, bool cutAtDc, bool cutAtNyquist) {
    if (toneInDcBins) return ReadingDomain::FewCycles;
    if (!tonePresent) return ReadingDomain::NoTone;
    if (cutAtDc) return ReadingDomain::FewCycles;
    if (cutAtNyquist) return ReadingDomain::BandEdge;
    return ReadingDomain::Valid;
}

// The spectrum method's uncertainties and domain from the noise floor of the transform f.
// sigma^2 = E|F_k|^2 / sum w^2; DC and RMS value both vary as sigma^2 sum w^4 / (sum w^2)^2; the
// band's centroid as 8 sigma^2 sum (v w)^2 / (A sum w^2)^2 bins^2 for a tone of amplitude A.
void SpectrumQuality(const double* f, uint32_t n, int peak, const BinBand& band, double rms, double frameFreq,
                     int parameterType, bool frequency, AmplitudeType amplitudeType, const QualityInputs& quality,
                     ChannelValues& values) {
    const WindowType& window = *quality.window;
    const WindowMoments& m = quality.moments;
    const uint32_t halfWidth = window.halfWidth;
    const NoiseBinsLeftOut leftOut =
        peak < 0 ? NoiseBinsLeftOut{window.dcBins, 0, -1}
                 : NoiseBinsLeftOut{window.dcBins, int64_t{peak} - 2 * halfWidth, int64_t{peak} + 2 * halfWidth};
    std::complex<double> bins[kMaxWindowCoefficients], constant[kMaxWindowCoefficients];
    const uint32_t dcBins = std::min<uint32_t>({window.dcBins, n / 2, kMaxWindowCoefficients});
    double largest = peak >= 0 ? std::norm(BinOf(f, n, static_cast<uint32_t>(peak))) : 0.0;
    for (uint32_t k = 0; k < dcBins; ++k) {
        bins[k] = BinOf(f, n, k);
        largest = std::max(largest, std::norm(bins[k]));
    }
    const double noise = AtLeastRounding(NoiseBinPower(f, n, leftOut), largest);
    const double variance = noise / m.squares;
    const double u = std::sqrt(variance * m.fourth) / m.squares;
    // The DC value is the signed root of the DC bins' power, whose noise alone, (2 D - 1) sigma^2 / N
    // on average, keeps it off zero: within reach of that the value spreads by its root.
    const double dcNoisePower = (2.0 * window.dcBins - 1.0) * variance / n;
    const double dcU = values.dc * values.dc <= 9 * dcNoisePower ? std::sqrt(u * u + dcNoisePower) : u;
    ConstantBins(window.coefficients, n, constant, dcBins);
    const bool toneInDcBins = ToneInDcBins(bins, constant, dcBins, noise);
    if (parameterType != kParameterAc) values.dcU = dcU;
    if (parameterType == kParameterDc) {
        if (toneInDcBins) {
            values.domain = ReadingDomain::FewCycles;
            values.dcAffected = true;
        }
        return;
    }
    values.acU = ConvertAmplitude(u, amplitudeType);
    const double amplitude = std::sqrt(2.0) * rms;
    if (frequency && amplitude > 0)
        values.frequencyU = std::sqrt(8 * variance * m.slopeSquares) / (amplitude * m.squares) * frameFreq / n;
    const bool cutAtDc = peak >= 0 && band.first > int64_t{peak} - halfWidth;
    const bool cutAtNyquist = peak >= 0 && band.last < int64_t{peak} + halfWidth - 1;
    values.domain = DomainOf(toneInDcBins, rms >= kDetectionRatio * u, cutAtDc, cutAtNyquist);
    values.dcAffected = toneInDcBins;
}

// The sum method's uncertainties and domain, from the block spectrum's noise floor:
// DC varies as sigma^2 sum w^2 / (sum w)^2, the mean square of the rest as
// (4 sigma^2 a^2 + 2 sigma^4) sum w^2 / (sum w)^2 with a^2 the tone's share of it.
void SumQuality(const double* x, const double* w, uint32_t n, double mean, double meanSquare, int parameterType,
                AmplitudeType amplitudeType, const QualityInputs& quality, ChannelValues& values) {
    const BlockSpectrum::View view = quality.blocks->Look(x, w);
    const WindowMoments& m = quality.moments;
    const double variance = view.noiseBinPower / m.squares;
    const double spread = m.squares / (m.sum * m.sum);
    const double acSquare = std::fabs(meanSquare - mean * mean);
    // A slow tone puts a good part of the AC power into the DC bins (all of it would be
    // N sum(w^2) AC^2 / 2); a tone folded in from a multiple of the blocks' rate, a tiny part.
    constexpr double kSlowToneShare = 0.01;
    const bool toneInDcBins = view.toneInDcBins && view.dcResidual > kSlowToneShare * n * acSquare / 2 * m.squares;
    if (parameterType != kParameterAc) values.dcU = std::sqrt(variance * spread);
    if (parameterType == kParameterDc) {
        if (toneInDcBins) {
            values.domain = ReadingDomain::FewCycles;
            values.dcAffected = true;
        }
        return;
    }
    const double tone = std::max(0.0, acSquare - variance);
    const double acSquareVariance = (4 * variance * tone + 2 * variance * variance) * spread;
    const double rms = std::sqrt(acSquare);
    if (rms > 0) values.acU = ConvertAmplitude(std::sqrt(acSquareVariance) / (2 * rms), amplitudeType);
    // The noise power's own uncertainty: a median of `noiseBins` exponential powers.
    const double noiseVariance = view.noiseBins > 0 ? variance * variance * 2.08 / view.noiseBins : variance * variance;
    const bool present = tone > 0 && tone >= kDetectionRatio / 2 * std::sqrt(acSquareVariance + noiseVariance);
    values.domain = DomainOf(toneInDcBins, present, false, false);
    values.dcAffected = toneInDcBins;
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
                             AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values,
                             const QualityInputs* quality) {
    if (!Measured(parameterType)) return MeasureOutcome::Done;
    if (n == 0 || !(windowSum > 0)) return MeasureOutcome::Done;
    const WeightedSums sums = SumWeighted(x, w, n);
    const double mean = sums.linear / windowSum;
    const double meanSquare = sums.quadratic / windowSum;
    if (parameterType != kParameterAc) values.dc = mean;
    if (parameterType != kParameterDc) {
        if (parameterType == kParameterAcDc && stop.Raised()) return MeasureOutcome::Stopped;
        values.ac = ConvertAmplitude(std::sqrt(std::fabs(meanSquare - mean * mean)), amplitudeType);
    }
    if (quality && quality->blocks) SumQuality(x, w, n, mean, meanSquare, parameterType, amplitudeType, *quality, values);
    return MeasureOutcome::Done;
}

MeasureOutcome MeasureBySpectrum(double* x, const double* w, double* spectrum, TSpectrumAnalyzer& analyzer,
                                 int parameterType, double windowPower, double frameFreq,
                                 AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values,
                                 const QualityInputs* quality) {
    if (!Measured(parameterType)) return MeasureOutcome::Done;
    analyzer.ApplyWindow(x, w);
    if (stop.Raised()) return MeasureOutcome::Stopped;
    return MeasureWindowedSpectrum(x, spectrum, analyzer, parameterType, windowPower, frameFreq, amplitudeType, stop,
                                   values, quality);
}

namespace {

// The spectrum method's values of the type, and the frequency when asked for.
MeasureOutcome SpectrumValues(const double* windowed, double* spectrum, TSpectrumAnalyzer& analyzer, int parameterType,
                              bool frequency, double windowPower, double frameFreq, AmplitudeType amplitudeType,
                              const StopFlags& stop, ChannelValues& values, const QualityInputs* quality) {
    const uint32_t n = analyzer.Length();
    if (!analyzer.Transform(windowed, spectrum) || stop.Raised()) return MeasureOutcome::Stopped;
    if (parameterType == kParameterDc) {
        values.dc = SpectrumDc(spectrum, n, analyzer.DcBins(), windowPower);
        if (quality) SpectrumQuality(spectrum, n, -1, BinBand{}, 0.0, frameFreq, parameterType, false, amplitudeType,
                                     *quality, values);
        return MeasureOutcome::Done;
    }
    // The floor of the search (-67108864, which the analyser raises to -6e7) is below every
    // magnitude, so the search on squared magnitudes finds the same bin.
    const int peak = analyzer.FindPeakInSpectrum(spectrum);
    if (stop.Raised()) return MeasureOutcome::Stopped;
    const BandPower band = peak < 0 ? BandPower{} : SpectrumBand(spectrum, n, peak, analyzer.HalfWidth());
    const double relative = band.power / windowPower;
    if (!(relative > 0) || !std::isfinite(relative)) return MeasureOutcome::NoSignal;
    const double rms = std::sqrt(relative);
    values.ac = ConvertAmplitude(rms, amplitudeType);
    if (frequency) values.frequency = band.weighted / band.power * frameFreq / n;
    if (parameterType == kParameterAcDc) {
        if (stop.Raised()) return MeasureOutcome::Stopped;
        values.dc = SpectrumDc(spectrum, n, analyzer.DcBins(), windowPower);
    }
    if (quality)
        SpectrumQuality(spectrum, n, peak, PeakBand(peak, analyzer.HalfWidth(), n / 2), rms, frameFreq, parameterType,
                        frequency, amplitudeType, *quality, values);
    return MeasureOutcome::Done;
}

}  // namespace

MeasureOutcome MeasureWindowedSpectrum(const double* windowed, double* spectrum, TSpectrumAnalyzer& analyzer,
                                       int parameterType, double windowPower, double frameFreq,
                                       AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values,
                                       const QualityInputs* quality) {
    if (!Measured(parameterType)) return MeasureOutcome::Done;
    return SpectrumValues(windowed, spectrum, analyzer, parameterType, parameterType == kParameterAc, windowPower,
                          frameFreq, amplitudeType, stop, values, quality);
}

MeasureOutcome MeasureByFit(const double* x, double* windowed, const double* w, double* spectrum,
                            TSpectrumAnalyzer& analyzer, int parameterType, double windowPower, double frameFreq,
                            AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values,
                            const QualityInputs& quality) {
    if (!Measured(parameterType)) return MeasureOutcome::Done;
    const uint32_t n = analyzer.Length();
    for (uint32_t i = 0; i < n; ++i) windowed[i] = x[i] * w[i];
    // The spectrum method's reading of every value, as the start and the fallback.
    ChannelValues start;
    const MeasureOutcome outcome = SpectrumValues(windowed, spectrum, analyzer, kParameterAcDc, true, windowPower,
                                                  frameFreq, amplitudeType, stop, start, &quality);
    if (outcome == MeasureOutcome::Stopped) return outcome;
    const auto take = [&](const ChannelValues& from) {
        if (parameterType != kParameterAc) {
            values.dc = from.dc;
            values.dcU = from.dcU;
        }
        if (parameterType != kParameterDc) {
            values.ac = from.ac;
            values.acU = from.acU;
        }
        if (parameterType == kParameterAc) {
            values.frequency = from.frequency;
            values.frequencyU = from.frequencyU;
        }
        values.domain = from.domain;
        values.dcAffected = from.dcAffected;
    };
    if (outcome == MeasureOutcome::NoSignal || start.domain == ReadingDomain::NoTone) {
        // No tone: the constant is all the model holds, and its least-squares value is the mean.
        double sum = 0.0, squares = 0.0;
        for (uint32_t i = 0; i < n; ++i) sum += x[i];
        const double mean = n ? sum / n : 0.0;
        for (uint32_t i = 0; i < n; ++i) squares += (x[i] - mean) * (x[i] - mean);
        start.dc = mean;
        start.dcU = n > 1 ? std::sqrt(squares / (n - 1) / n) : 0.0;
        take(start);
        return outcome;
    }
    const bool fewCycles = start.domain == ReadingDomain::FewCycles;
    const double omegaStart = fewCycles ? FewCycleStart(x, n) : 2 * M_PI * start.frequency / frameFreq;
    const double cycles = omegaStart * n / (2 * M_PI);
    constexpr double kFewestCycles = 1.5;
    if (!(cycles >= kFewestCycles)) {
        take(start);
        return MeasureOutcome::Done;
    }
    const SineFit fit = FitSine(x, n, omegaStart);
    if (!fit.converged) {
        if (!fewCycles) start.domain = ReadingDomain::FitNoConvergence;
        take(start);
        return MeasureOutcome::Done;
    }
    // The residual holds only white noise when its variance is that of the spectrum's noise floor;
    // the floor's median is good to a few per cent, so a quarter more means something else is left.
    const double floorVariance = NoiseBinPower(spectrum, n, {quality.window->dcBins, 0, -1}) / quality.moments.squares;
    constexpr double kWhiteResidualRatio = 1.25;
    if (fit.residualVariance > kWhiteResidualRatio * floorVariance) {
        start.domain = fewCycles ? ReadingDomain::FewCycles : ReadingDomain::FitResidual;
        take(start);
        return MeasureOutcome::Done;
    }
    ChannelValues fitted;
    fitted.dc = fit.offset;
    fitted.dcU = fit.offsetU;
    fitted.ac = ConvertAmplitude(fit.amplitude / std::sqrt(2.0), amplitudeType);
    fitted.acU = ConvertAmplitude(fit.amplitudeU / std::sqrt(2.0), amplitudeType);
    fitted.frequency = fit.omega * frameFreq / (2 * M_PI);
    fitted.frequencyU = fit.omegaU * frameFreq / (2 * M_PI);
    const double binsBelowNyquist = (M_PI - fit.omega) * n / (2 * M_PI);
    fitted.domain = binsBelowNyquist < kFewestCycles ? ReadingDomain::BandEdge : ReadingDomain::Valid;
    take(fitted);
    return MeasureOutcome::Done;
}

}  // namespace z210
