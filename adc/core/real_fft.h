// Real-input FFT of a power-of-two length N (1 .. 2^30), unscaled, with the output in half-complex
// layout: f[0] .. f[N/2] are the real parts of bins 0 .. N/2 and f[N/2 + k] is the imaginary part
// of bin k for k = 1 .. N/2 - 1 (ascending). F_k = sum over n of x[n] e^(-2 pi i k n / N).
//
// It is the transform of a complex FFT of length N/2 on the even and odd samples, done in split
// real and imaginary arrays: radix-4 decimation-in-frequency passes, depth-first so that every
// sub-transform that fits in the cache is finished there, a blocked bit-reversal, then the split
// into the real spectrum. All tables and the work buffer are made once, by the constructor;
// Transform allocates nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace z210 {

class RealFft {
public:
    static constexpr uint32_t kMaxLength = 1u << 30;
    static bool ValidLength(uint32_t n) { return n >= 1 && n <= kMaxLength && (n & (n - 1)) == 0; }

    // n must be a valid length (std::invalid_argument otherwise).
    explicit RealFft(uint32_t n);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    uint32_t Length() const { return n_; }

    // Transforms x into f (distinct buffers of N values). Between passes it checks stop and
    // returns false, with f holding no result, when it is set.
    bool Transform(const double* x, double* f, const std::atomic<bool>* stop = nullptr);

private:
    struct AlignedFree {
        void operator()(double* p) const;
    };
    using Buffer = std::unique_ptr<double[], AlignedFree>;
    static Buffer Allocate(size_t count);

    bool Stopped(const std::atomic<bool>* stop) const { return stop && stop->load(std::memory_order_relaxed); }
    void SmallTransform(const double* x, double* f) const;
    bool Dif(double* re, double* im, uint32_t span, const std::atomic<bool>* stop);
    void RadixFourPass(double* re, double* im, uint32_t span) const;
    void BitReverse(const double* re, const double* im, double* outRe, double* outIm) const;
    void SplitRealSpectrum(double* f) const;

    uint32_t n_;
    uint32_t m_;       // complex length N/2
    int logM_ = 0;
    Buffer work_;      // the complex data: real parts, then (offset) imaginary parts
    double* workIm_ = nullptr;
    // Per radix-4 span L (index log2 L): w^j, w^2j, w^3j for j < L/4, w = e^(-2 pi i / L), as
    // six contiguous arrays (cos and sin of each).
    std::vector<Buffer> twiddles_;
    Buffer splitCos_;  // cos and sin of pi k / M for k < M/2
    Buffer splitSin_;
    std::vector<uint32_t> reverseMiddle_;
    std::vector<double> smallCos_, smallSin_;  // lengths up to 64: cos and sin of 2 pi e / N
};

}  // namespace z210
