/*
 * Turns FFT magnitudes into the levels the page draws. BinVolts gives a bin's RMS volts and BinDbv
 * its dBV level, held at kDbvFloor or above. DecimateSpectrum lays out column edges with
 * ColumnEdges and keeps the loudest bin of each column. MeasuredPeak works on a snapshot's band
 * directly, summing the band's power instead of picking one bin.
 */
#include "spectrum_columns.h"

#include <algorithm>
#include <cmath>

namespace z210::plots {

namespace {

// The first bin of each column over the axis from bin `first` to bin `last` (in the last column),
// and one past the last bin behind them: columns + 1 edges.
std::vector<size_t> ColumnEdges(size_t first, size_t last, FrequencyAxis axis, size_t columns) {
    // Edges are bin indices rounded up, so a column covers the bins from its own edge up to the
    // next edge. Example: a log axis over bins 1 to 1023 with 10 columns puts the edge at part 0.5
    // at ceil(exp(0.5·ln 1023)) = ceil(31.98) = bin 32.
    std::vector<size_t> edges(columns + 1);
    const double from = static_cast<double>(first), to = static_cast<double>(last);
    const double ratio = std::log(to / from);
    for (size_t c = 0; c < columns; ++c) {
        const double part = static_cast<double>(c) / static_cast<double>(columns);
        const double edge = axis == FrequencyAxis::Linear ? from + part * (to - from) : from * std::exp(part * ratio);
        // The clamp keeps a rounded edge between the first shown bin and one past the last.
        edges[c] = std::clamp(static_cast<size_t>(std::ceil(edge)), first, last + 1);
    }
    // Both ends are set exactly, so floating-point rounding can never leave the first or last bin
    // outside every column.
    edges.front() = first;
    edges.back() = last + 1;
    return edges;
}

}  // namespace

double BinVolts(size_t k, double magnitude, double windowGain) {
    // Example: magnitude 0.5 with window gain 0.5 on bin 3 gives 0.5 / (0.5·√2) ≈ 0.707 V, about
    // −3.0 dBV.
    return k == 0 ? std::fabs(magnitude) / windowGain : magnitude / (windowGain * std::sqrt(2.0));
}

double BinDbv(size_t k, double magnitude, double windowGain) {
    const double volts = BinVolts(k, magnitude, windowGain);
    // The test !(volts > 0) also catches NaN. A zero window gain gives an infinite or NaN value,
    // and both go to the floor.
    if (!(volts > 0) || !std::isfinite(volts)) return kDbvFloor;
    return std::max(20.0 * std::log10(volts), kDbvFloor);
}

std::optional<SpectrumPoint> MeasuredPeak(const SpectrumSnapshot& s) {
    // Rejects a reversed band, a band reaching past the magnitudes, and a window power that is
    // zero, negative or NaN.
    if (s.bandLast < s.bandFirst || s.bandLast >= s.magnitudes.size() || !(s.windowPower > 0)) return std::nullopt;
    double power = 0.0, weighted = 0.0;
    for (size_t k = s.bandFirst; k <= s.bandLast; ++k) {
        const double p = s.magnitudes[k] * s.magnitudes[k] / 2;
        power += p;
        weighted += static_cast<double>(k) * p;
    }
    if (!(power > 0)) return std::nullopt;
    // The frequency is the power-weighted mean bin times binHz. Example: bins 10 and 11 of equal
    // power give 10.5 bins, which is 21 Hz at binHz 2.
    const double rms = std::sqrt(power / s.windowPower);
    return SpectrumPoint{weighted / power * s.binHz, std::max(20.0 * std::log10(rms), kDbvFloor)};
}

size_t FirstShownBin(FrequencyAxis axis) { return axis == FrequencyAxis::Linear ? 0 : 1; }

std::vector<SpectrumPoint> DecimateSpectrum(std::span<const double> magnitudes, double binHz, double windowGain,
                                            FrequencyAxis axis, size_t columns) {
    std::vector<SpectrumPoint> points;
    const size_t first = FirstShownBin(axis);
    const size_t end = magnitudes.size();
    if (columns == 0 || end <= first) return points;
    const std::vector<size_t> edges = ColumnEdges(first, end - 1, axis, columns);
    points.reserve(std::min(columns, end - first));
    for (size_t c = 0; c < columns; ++c) {
        // Rounding up can give two neighbouring columns the same first bin. The earlier column is
        // then empty and adds no point.
        if (edges[c] >= edges[c + 1]) continue;
        size_t best = edges[c];
        double bestVolts = BinVolts(best, magnitudes[best], windowGain);
        for (size_t k = best + 1; k < edges[c + 1]; ++k) {
            const double volts = BinVolts(k, magnitudes[k], windowGain);
            if (volts > bestVolts) {
                best = k;
                bestVolts = volts;
            }
        }
        points.push_back({static_cast<double>(best) * binHz, BinDbv(best, magnitudes[best], windowGain)});
    }
    return points;
}

}  // namespace z210::plots
