// The spectrum as the page draws it: each bin's level in dBV (relative to 1 V RMS), reduced to the
// largest bin per column of a linear or logarithmic frequency axis.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "adc/core/spectrum_snapshot.h"

namespace z210::plots {

enum class FrequencyAxis { Linear, Log };

struct SpectrumPoint {
    double hz = 0.0;
    double dbv = 0.0;
};

// The level shown for a silent bin.
inline constexpr double kDbvFloor = -200.0;

// The RMS volts of bin k of magnitudes X from a window of mean value windowGain: a sine of
// amplitude A on a bin reads A / sqrt(2); bin 0, the DC level, reads |X[0]| / windowGain.
double BinVolts(size_t k, double magnitude, double windowGain);

// The level in dBV of BinVolts, never below kDbvFloor (a silent bin, or no window gain).
double BinDbv(size_t k, double magnitude, double windowGain);

// The peak as the meter measures it: the RMS value of the band's power (in dBV) at the band's
// power-weighted mean frequency, as the spectrum method reads its AC value and frequency; nothing
// without a band.
std::optional<SpectrumPoint> MeasuredPeak(const SpectrumSnapshot& spectrum);

// The bins of the frequency axis: from bin 0 on a linear axis, from bin 1 on a logarithmic one
// (whose scale cannot reach 0 Hz), to the last bin.
size_t FirstShownBin(FrequencyAxis axis);

// The largest bin of each of `columns` equal columns (equal in log frequency on a log axis) over
// the shown bins, at its own frequency, in frequency order; a column without a bin gives no point,
// so with fewer bins than columns every bin is kept.
std::vector<SpectrumPoint> DecimateSpectrum(std::span<const double> magnitudes, double binHz, double windowGain,
                                            FrequencyAxis axis, size_t columns);

}  // namespace z210::plots
