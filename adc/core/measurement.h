// The measurement of one channel's record: a DC value, an AC value and, with the spectrum method
// on an AC channel, the frequency of the strongest component.
#pragma once

#include <cstdint>
#include <limits>

#include "settings/measurement_kinds.h"
#include "adc/core/block_spectrum.h"
#include "adc/core/reading_quality.h"
#include "adc/core/spectrum_analyzer.h"
#include "adc/core/stop_flags.h"

namespace z210 {

// The parameter type of a channel panel.
enum ParameterType : int { kParameterDc = 0, kParameterAc = 1, kParameterAcDc = 2 };

inline constexpr const char* kNoSignalText = "Опаньки!!! Судя по всему на вход модуля не был подан сигнал!!!";

struct ChannelValues {
    double dc = 0.0;         // volts, signed
    double ac = 0.0;         // volts, RMS or amplitude
    double frequency = 0.0;  // hertz
    // Standard uncertainties (k = 1) from the record's own noise, in the values' units; NaN where
    // none was computed.
    double dcU = std::numeric_limits<double>::quiet_NaN();
    double acU = std::numeric_limits<double>::quiet_NaN();
    double frequencyU = std::numeric_limits<double>::quiet_NaN();
    ReadingDomain domain = ReadingDomain::Valid;
    bool dcAffected = false;  // the domain's reason spoils the DC value as well
};

// What the uncertainties and domains need of the run. Without it the methods give the values
// alone, as they always did.
struct QualityInputs {
    WindowMoments moments;
    const WindowType* window = nullptr;
    BlockSpectrum* blocks = nullptr;  // the sum method's
};

enum class MeasureOutcome {
    Done,      // the values of the parameter type are set
    Stopped,   // a stop condition was raised between steps; the values are incomplete
    NoSignal,  // spectrum method: no power in the AC band (to be reported as kNoSignalText)
};

// The bins around a peak whose power the spectrum method sums: peak - H .. peak + H - 1, of which
// only bins H < k < N/2 (half = N/2). Empty (last < first) when the peak leaves none.
struct BinBand {
    int64_t first = 0;
    int64_t last = -1;
};
BinBand PeakBand(int peak, uint32_t halfWidth, uint32_t half);

// An RMS value as the amplitude type asks for it: the RMS value itself, or the amplitude, sqrt(2)
// times as much.
double ConvertAmplitude(double rms, AmplitudeType amplitudeType);

// Sum method over n samples x with window w whose sum is windowSum. Without samples or with a
// window sum that is not positive the values stay 0.
// With quality inputs (and their block spectrum) it also gives the uncertainties and the domain:
// the AC value is the RMS of all but the DC, noise included, and a tone counts as present when
// the power above the noise is at least 10 times its own uncertainty (the amplitude 20 times).
MeasureOutcome MeasureBySums(const double* x, const double* w, uint32_t n, int parameterType, double windowSum,
                             AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values,
                             const QualityInputs* quality = nullptr);

// Spectrum method: windows x in place, transforms it into spectrum (N values) with the analyser
// (whose window the run has made), and measures from the magnitudes.
MeasureOutcome MeasureBySpectrum(double* x, const double* w, double* spectrum, TSpectrumAnalyzer& analyzer,
                                 int parameterType, double windowPower, double frameFreq,
                                 AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values,
                                 const QualityInputs* quality = nullptr);

// The spectrum method from its second step, on samples windowed already (the record's split
// windows them as it takes the channel out). The magnitudes are taken only where they are used,
// straight from the transform's output: the peak search compares squared magnitudes, the DC
// value and the band sum the squares of the few bins they use, and a DC channel searches no peak.
// With quality inputs it also gives the uncertainties, from the noise floor of the same
// transform, and the domain: no tone below 20 u of the amplitude, few cycles when the band is cut
// at the DC bins or a tone shows in them, band edge when it is cut at the Nyquist frequency.
MeasureOutcome MeasureWindowedSpectrum(const double* windowed, double* spectrum, TSpectrumAnalyzer& analyzer,
                                       int parameterType, double windowPower, double frameFreq,
                                       AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values,
                                       const QualityInputs* quality = nullptr);

// The sine fit: the spectrum method on the windowed copy (into `windowed`), then the four-parameter
// fit on the samples x started from its frequency (from the record's block means when the tone
// has too few cycles for the spectrum), with the fit's own uncertainties. Where the fit cannot
// work the values and uncertainties are the spectrum method's and the domain says why; without a
// tone the DC value is the samples' mean.
MeasureOutcome MeasureByFit(const double* x, double* windowed, const double* w, double* spectrum,
                            TSpectrumAnalyzer& analyzer, int parameterType, double windowPower, double frameFreq,
                            AmplitudeType amplitudeType, const StopFlags& stop, ChannelValues& values,
                            const QualityInputs& quality);

}  // namespace z210
