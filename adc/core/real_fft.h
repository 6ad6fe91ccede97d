// Real-input FFT of a power-of-two length N (1 .. 2^30), unscaled, with the output in half-complex
// layout: f[0] .. f[N/2] are the real parts of bins 0 .. N/2 and f[N/2 + k] is the imaginary part
// of bin k for k = 1 .. N/2 - 1 (ascending). F_k = sum over n of x[n] e^(-2 pi i k n / N).
//
// It is a complex FFT of length M = N/2 on the samples taken in pairs (even sample real part, odd
// sample imaginary part), decimation in time, in split real and imaginary arrays, followed by the
// split of that spectrum into the spectrum of the real samples. Three kinds of pass:
// - the first reads the samples in bit-reversed order, eight rows of eight points at a time, and
//   does the first three stages on them: an 8-point transform down the rows, then a transpose;
// - radix-8 passes (one radix-2 or radix-4 pass where the count of stages asks for it) do the
//   middle stages, depth-first, so that every block that fits in the cache is finished there;
// - the last does the last two stages for the positions j and M/4 - j together, which hold the
//   mirrored bins k and M - k, and splits them into the real spectrum as it writes the output.
// Lengths below 128 use the plain definition. All tables and the work buffer are made once, by
// the constructor, with the twiddles of each pass in the order the pass reads them; Transform
// allocates nothing.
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

    // A middle pass: radix 2, 4 or 8 over blocks of `span` points, with its twiddle table.
    struct Pass {
        uint32_t radix;
        uint32_t span;
        Buffer twiddles;
    };

    bool Stopped(const std::atomic<bool>* stop) const { return stop && stop->load(std::memory_order_relaxed); }
    void MakeTables();
    void SmallTransform(const double* x, double* f) const;
    void FirstStages(const double* x) const;
    bool MiddleStages(size_t offset, size_t level, const std::atomic<bool>* stop) const;
    void RunPass(size_t level, size_t offset, size_t blocks) const;
    void LastStages(double* f) const;

    uint32_t n_;
    uint32_t m_;       // complex length N/2
    int logM_ = 0;
    Buffer work_;      // the complex data: real parts, then (offset) imaginary parts
    double* workIm_ = nullptr;
    std::vector<Pass> passes_;         // the middle passes, smallest span first
    Buffer lastTwiddles_;              // per group of the last pass: its ten twiddle vectors
    std::vector<uint32_t> reverseMiddle_;  // bit reversal of the middle bits of the first pass
    std::vector<double> smallCos_, smallSin_;  // lengths below 128: cos and sin of 2 pi e / N
};

}  // namespace z210
