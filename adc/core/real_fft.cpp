#include "adc/core/real_fft.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "lanes.h"

namespace z210 {

namespace {

using lanes::kWidth;
using lanes::Lanes;

// Blocks of the middle passes up to this many complex points (2 x 32 KiB) are finished in the
// first-level cache before the passes above them run.
constexpr uint32_t kCacheSpan = 1u << 11;
constexpr size_t kAlignment = 64;
// The imaginary parts start this far behind the end of the real parts, so the two arrays do not
// share a power-of-two offset and compete for the same cache sets.
constexpr size_t kImaginaryOffset = 24;
// From this complex length on (a work buffer of 4 MiB), the first pass writes past the caches:
// its data would be evicted before the middle passes read it.
constexpr uint32_t kStreamingLength = 1u << 18;
// From this log2 of the complex length on (N = 128), the passes run; below it the definition.
constexpr int kTiledLog = 6;
constexpr double kSqrtHalf = 0.70710678118654752440;
// Vectors per group of the last pass in its table: w^j, w^2j, w^3j and the two split twiddles.
constexpr size_t kLastTableVectors = 10;

int Log2(uint32_t n) {
    int log = 0;
    while ((1u << log) < n) ++log;
    return log;
}

uint32_t ReverseBits(uint32_t value, int bits) {
    uint32_t reversed = 0;
    for (int b = 0; b < bits; ++b) reversed |= ((value >> b) & 1u) << (bits - 1 - b);
    return reversed;
}

// cos and sin of 2 pi e / n for e < count (count <= n), in long double, each rounded once. Only
// the first octant is evaluated; the rest follows by exact symmetries.
void UnitCircle(uint32_t n, uint32_t count, std::vector<double>& cosines, std::vector<double>& sines) {
    cosines.assign(count, 0.0);
    sines.assign(count, 0.0);
    const long double step = 2.0L * 3.141592653589793238462643383279502884L / n;
    const auto direct = [&](uint32_t e) {
        cosines[e] = static_cast<double>(cosl(step * e));
        sines[e] = static_cast<double>(sinl(step * e));
    };
    if (n < 8) {
        for (uint32_t e = 0; e < count; ++e) direct(e);
        return;
    }
    const uint32_t eighth = n / 8, quarter = n / 4, half = n / 2;
    for (uint32_t e = 0; e <= eighth && e < count; ++e) direct(e);
    for (uint32_t e = eighth + 1; e <= quarter && e < count; ++e) {
        cosines[e] = sines[quarter - e];
        sines[e] = cosines[quarter - e];
    }
    for (uint32_t e = quarter + 1; e <= half && e < count; ++e) {
        cosines[e] = -sines[e - quarter];
        sines[e] = cosines[e - quarter];
    }
    for (uint32_t e = half + 1; e < count; ++e) {
        cosines[e] = -cosines[e - half];
        sines[e] = -sines[e - half];
    }
}

// kWidth complex values, real and imaginary parts in a vector each.
struct Cx {
    Lanes re, im;
};

inline Cx LoadCx(const double* re, const double* im) { return {lanes::Load(re), lanes::Load(im)}; }
inline void StoreCx(double* re, double* im, const Cx& v) {
    lanes::Store(re, v.re);
    lanes::Store(im, v.im);
}
inline Cx operator+(const Cx& a, const Cx& b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(const Cx& a, const Cx& b) { return {a.re - b.re, a.im - b.im}; }
// a w and a conj(w) (the compiler fuses the products and sums where the target has FMA).
inline Cx Mul(const Cx& a, const Cx& w) { return {a.re * w.re - a.im * w.im, a.re * w.im + a.im * w.re}; }
inline Cx MulConj(const Cx& a, const Cx& w) { return {a.re * w.re + a.im * w.im, a.im * w.re - a.re * w.im}; }
// Multiplying by -i swaps the parts and negates one: no arithmetic but a sign.
inline Cx TimesMinusI(const Cx& a) { return {a.im, -a.re}; }

// Transforms of 2, 4 and 8 points, inputs and outputs in natural order; each lane is a transform
// of its own.
inline void Dft(Cx (&u)[2]) {
    const Cx difference = u[0] - u[1];
    u[0] = u[0] + u[1];
    u[1] = difference;
}

inline void Dft(Cx (&u)[4]) {
    const Cx t0 = u[0] + u[2], t1 = u[0] - u[2], t2 = u[1] + u[3], t3 = TimesMinusI(u[1] - u[3]);
    u[0] = t0 + t2;
    u[1] = t1 + t3;
    u[2] = t0 - t2;
    u[3] = t1 - t3;
}

// Radix 2 on two 4-point transforms: X_k = E_k + w^k O_k, X_(k+4) = E_k - w^k O_k with
// w = e^(-i pi / 4), whose powers are sums, differences and one scaling by sqrt(1/2).
inline void Dft(Cx (&u)[8]) {
    Cx even[4] = {u[0], u[2], u[4], u[6]};
    Cx odd[4] = {u[1], u[3], u[5], u[7]};
    Dft(even);
    Dft(odd);
    const Lanes h = lanes::Broadcast(kSqrtHalf);
    const Cx o1 = {h * (odd[1].re + odd[1].im), h * (odd[1].im - odd[1].re)};
    const Cx o2 = TimesMinusI(odd[2]);
    const Cx o3 = {h * (odd[3].im - odd[3].re), -h * (odd[3].re + odd[3].im)};
    u[0] = even[0] + odd[0];
    u[4] = even[0] - odd[0];
    u[1] = even[1] + o1;
    u[5] = even[1] - o1;
    u[2] = even[2] + o2;
    u[6] = even[2] - o2;
    u[3] = even[3] + o3;
    u[7] = even[3] - o3;
}

// The block of sub-transform s of a radix-R pass: after a binary bit reversal of the input the
// sub-transforms lie in bit-reversed order too.
template <uint32_t R>
constexpr size_t RowOf(size_t s) {
    if constexpr (R == 2) return s;
    if constexpr (R == 4) return (s & 1) << 1 | (s >> 1);
    return (s & 1) << 2 | (s & 2) | (s >> 2);
}

// The first three stages for one tile: rows c = 0..7 of eight complex points each, at
// c M/8 + `from` (from = the bit-reversed middle bits times 8), read as sample pairs. An 8-point
// transform down the rows, with the lanes running along the points, does the three stages; a
// transpose then turns every point's eight results into one output row of eight, which goes to
// row rev(point) at `to` (the middle bits times 8), with streaming stores if Streaming.
template <bool Streaming>
void FirstStagesTile(const double* x, double* re, double* im, size_t m, size_t from, size_t to) {
    static constexpr size_t kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    constexpr size_t kGroups = 8 / kWidth;
    const size_t rowStride = m / 8;
    for (size_t g = 0; g < kGroups; ++g) {
        Cx u[8];
        for (size_t c = 0; c < 8; ++c) {
            const double* pair = x + 2 * (c * rowStride + from + g * kWidth);
            const Lanes a = lanes::Load(pair), b = lanes::Load(pair + kWidth);
            u[c] = {lanes::EvenLanes(a, b), lanes::OddLanes(a, b)};
        }
        Dft(u);
        for (size_t block = 0; block < kGroups; ++block) {
            Lanes rowsRe[kWidth], rowsIm[kWidth];
            for (size_t k = 0; k < kWidth; ++k) {
                rowsRe[k] = u[block * kWidth + k].re;
                rowsIm[k] = u[block * kWidth + k].im;
            }
            lanes::Transpose(rowsRe);
            lanes::Transpose(rowsIm);
            for (size_t k = 0; k < kWidth; ++k) {
                const size_t at = kRev3[g * kWidth + k] * rowStride + to + block * kWidth;
                if constexpr (Streaming) {
                    lanes::StoreStreaming(re + at, rowsRe[k]);
                    lanes::StoreStreaming(im + at, rowsIm[k]);
                } else {
                    lanes::Store(re + at, rowsRe[k]);
                    lanes::Store(im + at, rowsIm[k]);
                }
            }
        }
    }
}

// A radix-R decimation-in-time pass over `blocks` blocks of `span` points from `offset`: the R
// sub-transforms of span / R points are turned by their twiddles w^(j s) and combined by an
// R-point transform, kWidth positions j at a time. The table holds, per group of positions, the
// R - 1 twiddles (real parts, then imaginary parts) in the order they are applied.
template <uint32_t R>
void MiddlePass(double* re, double* im, size_t offset, size_t blocks, size_t span, const double* table) {
    const size_t q = span / R;
    for (size_t block = 0; block < blocks; ++block) {
        double* blockRe = re + offset + block * span;
        double* blockIm = im + offset + block * span;
        const double* t = table;
        for (size_t j = 0; j < q; j += kWidth, t += 2 * (R - 1) * kWidth) {
            Cx u[R];
            u[0] = LoadCx(blockRe + j, blockIm + j);
            for (size_t s = 1; s < R; ++s) {
                const size_t at = j + RowOf<R>(s) * q;
                const double* w = t + 2 * (s - 1) * kWidth;
                u[s] = Mul(LoadCx(blockRe + at, blockIm + at), LoadCx(w, w + kWidth));
            }
            Dft(u);
            for (size_t s = 0; s < R; ++s) StoreCx(blockRe + j + s * q, blockIm + j + s * q, u[s]);
        }
    }
}

// The split of one pair of mirrored bins into the real spectrum: a = Z_k, b = Z_(M-k) (lanes in
// the order of a), wHalf = e^(-i pi k / M) / 2. With E = (a + conj b) / 2 and O = -i (a - conj b) / 2,
// F_k = E + w O and F_(M-k) = conj(E - w O); the halves are folded into the twiddle and into the
// final sums. F_k is stored at loAt, F_(M-k) lane-reversed at hiAt.
inline void SplitPair(const Cx& a, const Cx& b, const Cx& wHalf, double* fRe, double* fIm, size_t loAt,
                      size_t hiAt) {
    const Lanes half = lanes::Broadcast(0.5);
    const Lanes evenRe = a.re + b.re, evenIm = a.im - b.im;
    const Cx turned = Mul(Cx{a.im + b.im, b.re - a.re}, wHalf);
    lanes::Store(fRe + loAt, half * evenRe + turned.re);
    lanes::Store(fIm + loAt, half * evenIm + turned.im);
    lanes::Store(fRe + hiAt, lanes::Reverse(half * evenRe - turned.re));
    lanes::Store(fIm + hiAt, lanes::Reverse(turned.im - half * evenIm));
}

}  // namespace

void RealFft::AlignedFree::operator()(double* p) const { std::free(p); }

RealFft::Buffer RealFft::Allocate(size_t count) {
    const size_t bytes = (count * sizeof(double) + kAlignment - 1) / kAlignment * kAlignment;
    void* memory = std::aligned_alloc(kAlignment, bytes == 0 ? kAlignment : bytes);
    if (!memory) throw std::bad_alloc();
    return Buffer(static_cast<double*>(memory));
}

RealFft::RealFft(uint32_t n) : n_(n), m_(n / 2) {
    if (!ValidLength(n)) throw std::invalid_argument("RealFft: the length must be a power of two from 1 to 2^30");
    if (m_ == 0) return;
    logM_ = Log2(m_);
    if (logM_ < kTiledLog) {
        // Short lengths use the plain definition: at most 64 x 33 products of table values.
        UnitCircle(n_, n_, smallCos_, smallSin_);
        return;
    }
    work_ = Allocate(2 * size_t{m_} + kImaginaryOffset);
    workIm_ = work_.get() + m_ + kImaginaryOffset;
    MakeTables();
}

RealFft::~RealFft() = default;

void RealFft::MakeTables() {
    const int middleBits = logM_ - 6;
    reverseMiddle_.resize(size_t{1} << middleBits);
    for (uint32_t i = 0; i < reverseMiddle_.size(); ++i) reverseMiddle_[i] = ReverseBits(i, middleBits);

    // Twiddles of the complex length: w^e = cos - i sin of 2 pi e / M.
    std::vector<double> cosines, sines;
    UnitCircle(m_, m_, cosines, sines);

    // The middle passes take the stages from span 8 up to M/4: radix 8, the first one radix 2 or 4
    // when the count of stages is not a multiple of three.
    const int stages = logM_ - 5;
    uint32_t span = 8;
    for (int done = 0; done < stages;) {
        const int log = done == 0 && stages % 3 != 0 ? stages % 3 : 3;
        const uint32_t radix = 1u << log;
        span *= radix;
        const uint32_t q = span / radix, stride = m_ / span;
        Buffer table = Allocate(2 * size_t{radix - 1} * q);
        double* t = table.get();
        for (uint32_t j = 0; j < q; j += kWidth) {
            for (uint32_t s = 1; s < radix; ++s, t += 2 * kWidth) {
                for (uint32_t lane = 0; lane < kWidth; ++lane) {
                    const size_t e = size_t{j + lane} * s * stride;
                    t[lane] = cosines[e];
                    t[kWidth + lane] = -sines[e];
                }
            }
        }
        passes_.push_back({radix, span, std::move(table)});
        done += log;
    }

    // The last pass, per group of positions j = 1 + kWidth g + lane: w^j, w^2j, w^3j of the
    // complex length, and half of e^(-i pi k / M) for k = j and k = M/4 + j.
    std::vector<double> splitCos, splitSin;
    UnitCircle(n_, m_ / 2 + 1, splitCos, splitSin);
    const size_t groups = m_ / 8 / kWidth;
    lastTwiddles_ = Allocate(groups * kLastTableVectors * kWidth);
    double* t = lastTwiddles_.get();
    for (size_t g = 0; g < groups; ++g, t += kLastTableVectors * kWidth) {
        for (size_t lane = 0; lane < kWidth; ++lane) {
            const size_t j = 1 + g * kWidth + lane;
            for (size_t power = 1; power <= 3; ++power) {
                t[(2 * power - 2) * kWidth + lane] = cosines[power * j];
                t[(2 * power - 1) * kWidth + lane] = -sines[power * j];
            }
            t[6 * kWidth + lane] = 0.5 * splitCos[j];
            t[7 * kWidth + lane] = -0.5 * splitSin[j];
            t[8 * kWidth + lane] = 0.5 * splitCos[m_ / 4 + j];
            t[9 * kWidth + lane] = -0.5 * splitSin[m_ / 4 + j];
        }
    }
}

void RealFft::SmallTransform(const double* x, double* f) const {
    for (uint32_t k = 0; k <= m_; ++k) {
        double sumRe = 0.0, sumIm = 0.0;
        for (uint32_t t = 0; t < n_; ++t) {
            const uint32_t e = static_cast<uint32_t>((uint64_t{k} * t) % n_);
            sumRe += x[t] * smallCos_[e];
            sumIm -= x[t] * smallSin_[e];
        }
        f[k] = sumRe;
        if (k > 0 && k < m_) f[m_ + k] = sumIm;
    }
}

void RealFft::FirstStages(const double* x) const {
    double* re = work_.get();
    double* im = workIm_;
    // The tiles in the order of their reads: every row of samples is read straight through, and
    // every tile writes whole cache lines (aligned: the work buffer is, and rows are 8 apart).
    const uint32_t tiles = static_cast<uint32_t>(reverseMiddle_.size());
    if (m_ < kStreamingLength) {
        for (uint32_t from = 0; from < tiles; ++from)
            FirstStagesTile<false>(x, re, im, m_, size_t{from} * 8, size_t{reverseMiddle_[from]} * 8);
        return;
    }
    for (uint32_t from = 0; from < tiles; ++from)
        FirstStagesTile<true>(x, re, im, m_, size_t{from} * 8, size_t{reverseMiddle_[from]} * 8);
    lanes::FenceStreaming();
}

void RealFft::RunPass(size_t level, size_t offset, size_t blocks) const {
    const Pass& pass = passes_[level];
    double* re = work_.get();
    switch (pass.radix) {
        case 2: MiddlePass<2>(re, workIm_, offset, blocks, pass.span, pass.twiddles.get()); break;
        case 4: MiddlePass<4>(re, workIm_, offset, blocks, pass.span, pass.twiddles.get()); break;
        default: MiddlePass<8>(re, workIm_, offset, blocks, pass.span, pass.twiddles.get()); break;
    }
}

bool RealFft::MiddleStages(size_t offset, size_t level, const std::atomic<bool>* stop) const {
    const Pass& pass = passes_[level];
    if (pass.span <= kCacheSpan) {
        // The whole block is in the cache: pass after pass over it.
        for (size_t below = 0; below <= level; ++below) RunPass(below, offset, pass.span / passes_[below].span);
        return true;
    }
    if (Stopped(stop)) return false;
    const size_t sub = pass.span / pass.radix;
    for (size_t s = 0; s < pass.radix; ++s)
        if (!MiddleStages(offset + s * sub, level - 1, stop)) return false;
    RunPass(level, offset, 1);
    return true;
}

void RealFft::LastStages(double* f) const {
    const double* re = work_.get();
    const double* im = workIm_;
    double* fRe = f;
    double* fIm = f + m_;  // fIm[0] = f[N/2] holds the real part of bin N/2
    const size_t q = m_ / 4;

    // Position 0: the bins 0, M/4, M/2 and 3M/4; 0 and M/2 pair with themselves.
    {
        double ur[4], ui[4];
        for (size_t s = 0; s < 4; ++s) {
            ur[s] = re[RowOf<4>(s) * q];
            ui[s] = im[RowOf<4>(s) * q];
        }
        const double t0r = ur[0] + ur[2], t0i = ui[0] + ui[2], t1r = ur[0] - ur[2], t1i = ui[0] - ui[2];
        const double t2r = ur[1] + ur[3], t2i = ui[1] + ui[3], t3r = ui[1] - ui[3], t3i = ur[3] - ur[1];
        const double z0r = t0r + t2r, z0i = t0i + t2i, z2r = t0r - t2r, z2i = t0i - t2i;
        const double z1r = t1r + t3r, z1i = t1i + t3i, z3r = t1r - t3r, z3i = t1i - t3i;
        fRe[0] = z0r + z0i;
        fIm[0] = z0r - z0i;
        fRe[2 * q] = z2r;
        fIm[2 * q] = -z2i;
        // Bins M/4 and 3M/4, with w = e^(-i pi / 4).
        const double evenRe = z1r + z3r, evenIm = z1i - z3i, oddRe = z1i + z3i, oddIm = z3r - z1r;
        const double turnedRe = 0.5 * kSqrtHalf * (oddRe + oddIm), turnedIm = 0.5 * kSqrtHalf * (oddIm - oddRe);
        fRe[q] = 0.5 * evenRe + turnedRe;
        fIm[q] = 0.5 * evenIm + turnedIm;
        fRe[3 * q] = 0.5 * evenRe - turnedRe;
        fIm[3 * q] = turnedIm - 0.5 * evenIm;
    }

    // Positions j = 1 .. M/8 (lo) with j' = M/4 - j (hi), kWidth at a time. Bin r M/4 + j pairs
    // with (3 - r) M/4 + j'. The hi side is read lane-reversed, so both run in the order of j;
    // its twiddles w^(j' s) are (-i)^s conj(w^(j s)), and the (-i)^s only rotates its outputs by
    // one: hi output r is the transform's output r + 1 (mod 4). The split twiddles of bins M/2 + j
    // and 3M/4 + j are -i times those of j and M/4 + j. Position M/8 is in both sides of the last
    // group, as the same bins: both give them the same values.
    const size_t groups = m_ / 8 / kWidth;
    const double* t = lastTwiddles_.get();
    for (size_t g = 0; g < groups; ++g, t += kLastTableVectors * kWidth) {
        const size_t lo = 1 + g * kWidth, hi = q - kWidth - g * kWidth;
        Cx a[4], b[4];
        for (size_t s = 0; s < 4; ++s) {
            const size_t row = RowOf<4>(s) * q;
            a[s] = LoadCx(re + lo + row, im + lo + row);
            b[s] = {lanes::Reverse(lanes::Load(re + hi + row)), lanes::Reverse(lanes::Load(im + hi + row))};
        }
        for (size_t s = 1; s < 4; ++s) {
            const Cx w = LoadCx(t + (2 * s - 2) * kWidth, t + (2 * s - 1) * kWidth);
            a[s] = Mul(a[s], w);
            b[s] = MulConj(b[s], w);
        }
        Dft(a);
        Dft(b);
        const Cx split0 = LoadCx(t + 6 * kWidth, t + 7 * kWidth);
        const Cx split1 = LoadCx(t + 8 * kWidth, t + 9 * kWidth);
        SplitPair(a[0], b[0], split0, fRe, fIm, lo, hi + 3 * q);
        SplitPair(a[1], b[3], split1, fRe, fIm, lo + q, hi + 2 * q);
        SplitPair(a[2], b[2], TimesMinusI(split0), fRe, fIm, lo + 2 * q, hi + q);
        SplitPair(a[3], b[1], TimesMinusI(split1), fRe, fIm, lo + 3 * q, hi);
    }
}

bool RealFft::Transform(const double* x, double* f, const std::atomic<bool>* stop) {
    if (n_ == 1) {
        f[0] = x[0];
        return true;
    }
    if (logM_ < kTiledLog) {
        SmallTransform(x, f);
        return true;
    }
    FirstStages(x);
    const size_t quarter = m_ / 4;
    for (size_t part = 0; part < 4; ++part)
        if (!MiddleStages(part * quarter, passes_.size() - 1, stop)) return false;
    if (Stopped(stop)) return false;
    LastStages(f);
    return true;
}

}  // namespace z210
