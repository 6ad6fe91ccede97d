/*
 * Wraps one real transform with the current window's coefficients, D and H. MakeWindow picks the
 * table entry and fills the caller's window, ApplyWindow multiplies a record by it, and Transform
 * writes real parts to f[0 .. N/2 - 1] and imaginary parts from f[N/2]. Magnitudes and both peak
 * searches read that layout. SetLength rebuilds the transform and drops the stop flag; the static
 * forms serve a kept transform with no analyser.
 */
#include "adc/core/spectrum_analyzer.h"

#include <algorithm>
#include <cmath>

#include "adc/core/lanes.h"

namespace z210 {

TSpectrumAnalyzer::TSpectrumAnalyzer(uint32_t n, const std::atomic<bool>* stop) : stop_(stop) { CreateTransform(n); }

void TSpectrumAnalyzer::CreateTransform(uint32_t n) {
    n_ = n;
    transform_.reset();
    if (RealFft::ValidLength(n)) transform_ = std::make_unique<RealFft>(n);
}

bool TSpectrumAnalyzer::SetLength(uint32_t n) {
    if (n == 0) return false;
    if (n != n_) {
        stop_ = nullptr;
        CreateTransform(n);
    }
    return true;
}

bool TSpectrumAnalyzer::MakeWindow(double* w, int type) {
    const WindowType* table = FindWindowType(type);
    // The record, D and H are cleared first, so a type with no table leaves them zero.
    window_ = WindowCoefficients{};
    dcBins_ = halfWidth_ = 0;
    if (!table) return false;
    window_ = table->coefficients;
    dcBins_ = table->dcBins;
    halfWidth_ = table->halfWidth;
    return FillWindow(w, n_, window_, stop_);
}

void TSpectrumAnalyzer::ApplyWindow(double* x, const double* w) const {
    for (uint32_t i = 0; i < n_; ++i) x[i] *= w[i];
}

bool TSpectrumAnalyzer::Transform(const double* x, double* f) {
    if (!x || !f || x == f || n_ == 0 || !transform_) return false;
    return transform_->Transform(x, f, stop_);
}

bool TSpectrumAnalyzer::Magnitudes(const double* f, double* magnitudes) const {
    if (!f || !magnitudes || n_ == 0 || !transform_) return false;
    MagnitudesOf(f, n_, magnitudes);
    return true;
}

void TSpectrumAnalyzer::MagnitudesOf(const double* f, uint32_t n, double* magnitudes) {
    const uint32_t half = n / 2;
    // The DC bin is divided by N and the others by N/2, so a sine of amplitude A centred on a bin
    // reads A times the window's mean. Example: N = 8 and |F_1| = 4 give X[1] = 1.
    magnitudes[0] = f[0] / n;
    for (uint32_t k = 1; k < half; ++k) magnitudes[k] = std::sqrt(f[k] * f[k] + f[half + k] * f[half + k]) / half;
}

int TSpectrumAnalyzer::FindPeak(const double* magnitudes, double floor) const {
    double best = std::max(floor, kPeakFloorLimit);
    int peak = -1;
    // Bins below H are skipped; only a strictly larger value replaces, so the first of equal
    // maxima wins, and -1 stays when nothing beats the floor.
    for (uint32_t k = halfWidth_; k < n_ / 2; ++k) {
        if (magnitudes[k] > best) {
            best = magnitudes[k];
            peak = static_cast<int>(k);
        }
    }
    return peak;
}

int TSpectrumAnalyzer::FindPeakInSpectrum(const double* f) const { return PeakInSpectrum(f, n_, halfWidth_); }

int TSpectrumAnalyzer::PeakInSpectrum(const double* f, uint32_t n, uint32_t halfWidth) {
    using lanes::kWidth;
    using lanes::Lanes;
    const uint32_t half = n / 2;
    // No bin is left between H and N/2 - 1.
    if (halfWidth >= half) return -1;
    // kWidth running searches over the bins k = lane mod kWidth, each keeping its first largest
    // power (strictly greater replaces; a power that is not a number never does) and its bin;
    // then the largest of them, the lowest bin among equals, and the bins left over.
    Lanes best = lanes::Broadcast(-1.0), bestBin = lanes::Broadcast(-1.0), bin;
    for (size_t lane = 0; lane < kWidth; ++lane) bin[lane] = static_cast<double>(halfWidth + lane);
    uint32_t k = halfWidth;
    for (; k + kWidth <= half; k += kWidth) {
        const Lanes re = lanes::Load(f + k), im = lanes::Load(f + half + k);
        const Lanes power = re * re + im * im;
        const auto greater = power > best;
        best = greater ? power : best;
        bestBin = greater ? bin : bestBin;
        bin += static_cast<double>(kWidth);
    }
    double top = -1.0, topBin = -1.0;
    for (size_t lane = 0; lane < kWidth; ++lane) {
        if (best[lane] > top || (best[lane] == top && bestBin[lane] < topBin)) {
            top = best[lane];
            topBin = bestBin[lane];
        }
    }
    // Tail bins are higher than any lane's, so only a strictly larger power replaces; topBin stays
    // -1 when no bin held a number.
    for (; k < half; ++k) {
        const double power = f[k] * f[k] + f[half + k] * f[half + k];
        if (power > top) {
            top = power;
            topBin = k;
        }
    }
    return static_cast<int>(topBin);
}

}  // namespace z210
