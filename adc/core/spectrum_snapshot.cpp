/*
 * Turns a transform into a snapshot's magnitudes, peak and band with the analyser's static
 * routines, either at once with FillSpectrum or later from a kept transform.
 */
#include "adc/core/spectrum_snapshot.h"

#include "adc/core/measurement.h"
#include "adc/core/spectrum_analyzer.h"

namespace z210 {

void FillSpectrum(const double* f, uint32_t n, uint32_t halfWidth, SpectrumSnapshot& spectrum) {
    const uint32_t half = n / 2;
    spectrum.magnitudes.resize(half);
    TSpectrumAnalyzer::MagnitudesOf(f, n, spectrum.magnitudes.data());
    spectrum.peak = TSpectrumAnalyzer::PeakInSpectrum(f, n, halfWidth);
    const BinBand band = spectrum.peak < 0 ? BinBand{} : PeakBand(spectrum.peak, halfWidth, half);
    spectrum.bandFirst = static_cast<uint32_t>(band.first);
    spectrum.bandLast = static_cast<uint32_t>(band.last < band.first ? band.first - 1 : band.last);
    spectrum.valid = true;
}

void CompleteSpectrum(SpectrumSnapshot& spectrum) {
    if (!spectrum.Kept() || spectrum.transform.size() < 2) return;
    FillSpectrum(spectrum.transform.data(), static_cast<uint32_t>(spectrum.transform.size()), spectrum.halfWidth, spectrum);
    // Letting the transform go makes Kept false with valid already true, so a second call does
    // nothing.
    spectrum.transform = {};
}

}  // namespace z210
