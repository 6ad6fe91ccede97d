// The spectrum analyser of a run: a real transform of one length with its tables, the current
// window's coefficients and bin counts, and the per-record operations on the caller's buffers.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "adc/core/real_fft.h"
#include "adc/core/window_table.h"

namespace z210 {

class TSpectrumAnalyzer {
public:
    // The peak search never starts below this.
    static constexpr double kPeakFloorLimit = -6e7;

    // n: the transform length (a power of two; 0 or another length gives no transform).
    // stop: watched by the window and the transform; may be null.
    TSpectrumAnalyzer(uint32_t n, const std::atomic<bool>* stop);
    TSpectrumAnalyzer(const TSpectrumAnalyzer&) = delete;
    TSpectrumAnalyzer& operator=(const TSpectrumAnalyzer&) = delete;

    uint32_t Length() const { return n_; }
    uint32_t DcBins() const { return dcBins_; }
    uint32_t HalfWidth() const { return halfWidth_; }
    const WindowCoefficients& Window() const { return window_; }

    // False for 0; a new length replaces the transform (the new one without stop flag).
    bool SetLength(uint32_t n);
    // Fills the window record, D, H and n window values into w; a type above 8 (or below 1)
    // leaves the record empty, D = H = 0 and w untouched. False when no window was made in full.
    bool MakeWindow(double* w, int type);
    // x[n] *= w[n] in place.
    void ApplyWindow(double* x, const double* w) const;
    // The real transform of x into f. False, with f holding no result, when x or f is missing,
    // they are the same buffer, there is no transform, or the stop flag ended it.
    bool Transform(const double* x, double* f);
    // X[0] = f[0] / N, X[k] = |F_k| / (N/2) for k = 1 .. N/2 - 1; X may be f. False under the
    // conditions of Transform (except the stop).
    bool Magnitudes(const double* f, double* magnitudes) const;
    // The first index k in H .. N/2 - 1 with the largest X[k] above the floor (never below
    // kPeakFloorLimit), or -1.
    int FindPeak(const double* magnitudes, double floor) const;
    // The same search straight on the transform's output f, for the floor of the measurement
    // (negative: every bin with a number takes part): the first k in H .. N/2 - 1 with the
    // largest |F_k|^2 (X[k] grows with it), or -1. No magnitude is stored and no root taken.
    int FindPeakInSpectrum(const double* f) const;

    // The same two on a transform of length n without an analyser (a transform kept for later).
    static void MagnitudesOf(const double* f, uint32_t n, double* magnitudes);
    static int PeakInSpectrum(const double* f, uint32_t n, uint32_t halfWidth);

private:
    void CreateTransform(uint32_t n);

    const std::atomic<bool>* stop_;
    uint32_t n_ = 0;
    uint32_t dcBins_ = 0;
    uint32_t halfWidth_ = 0;
    WindowCoefficients window_;
    std::unique_ptr<RealFft> transform_;
};

}  // namespace z210
