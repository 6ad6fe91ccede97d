#include "adc/core/real_fft.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace z210 {

namespace {

// Sub-transforms up to this many complex points (2 x 128 KiB) are finished in the cache.
constexpr uint32_t kCacheSpan = 1u << 14;
constexpr size_t kAlignment = 64;
// The imaginary parts start this far behind the end of the real parts, so the two arrays do not
// share a power-of-two offset and compete for the same cache sets.
constexpr size_t kImaginaryOffset = 24;
// From this complex length on, the last three stages are done inside the blocked bit reversal.
constexpr int kTiledLog = 6;
constexpr double kSqrtHalf = 0.70710678118654752440;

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

// (xr + i xi) times (c - i s), the twiddle e^(-i theta) given as c = cos theta, s = sin theta.
#define Z210_TWIDDLE(outR, outI, xr, xi, c, s) \
    outR = (xr) * (c) + (xi) * (s);            \
    outI = (xi) * (c) - (xr) * (s)

// One radix-4 decimation-in-frequency butterfly at position j of quarters of q points: reads
// a0..a3, writes them back in binary bit-reversed order (bins 0, 2, 1, 3 mod 4), the last three
// multiplied by their twiddles t (cos and sin of w^j, w^2j, w^3j as six arrays of q).
struct Twiddles {
    const double* __restrict c1;
    const double* __restrict s1;
    const double* __restrict c2;
    const double* __restrict s2;
    const double* __restrict c3;
    const double* __restrict s3;
};

// The twiddles of positions from..from+count-1 of a table of quarters of q points.
inline Twiddles TwiddlesOf(const double* t, size_t q, size_t from = 0) {
    t += from;
    return {t, t + q, t + 2 * q, t + 3 * q, t + 4 * q, t + 5 * q};
}

inline void RadixFour(double& a0r, double& a0i, double& a1r, double& a1i, double& a2r, double& a2i, double& a3r,
                      double& a3i, const Twiddles& t, size_t j) {
    const double t0r = a0r + a2r, t0i = a0i + a2i;
    const double t1r = a0r - a2r, t1i = a0i - a2i;
    const double t2r = a1r + a3r, t2i = a1i + a3i;
    const double t3r = a1r - a3r, t3i = a1i - a3i;
    const double x2r = t0r - t2r, x2i = t0i - t2i;
    const double x1r = t1r + t3i, x1i = t1i - t3r;
    const double x3r = t1r - t3i, x3i = t1i + t3r;
    a0r = t0r + t2r;
    a0i = t0i + t2i;
    Z210_TWIDDLE(a1r, a1i, x2r, x2i, t.c2[j], t.s2[j]);
    Z210_TWIDDLE(a2r, a2i, x1r, x1i, t.c1[j], t.s1[j]);
    Z210_TWIDDLE(a3r, a3i, x3r, x3i, t.c3[j], t.s3[j]);
}

// A radix-4 pass in place on the quarters r0..r3 / i0..i3 of q points each.
[[gnu::noinline]] void RadixFourQuarters(double* __restrict r0, double* __restrict r1, double* __restrict r2, double* __restrict r3,
                       double* __restrict i0, double* __restrict i1, double* __restrict i2, double* __restrict i3,
                       const Twiddles t, size_t q) {
    for (size_t j = 0; j < q; ++j) {
        double a0r = r0[j], a0i = i0[j], a1r = r1[j], a1i = i1[j], a2r = r2[j], a2i = i2[j], a3r = r3[j], a3i = i3[j];
        RadixFour(a0r, a0i, a1r, a1i, a2r, a2i, a3r, a3i, t, j);
        r0[j] = a0r;
        i0[j] = a0i;
        r1[j] = a1r;
        i1[j] = a1i;
        r2[j] = a2r;
        i2[j] = a2i;
        r3[j] = a3r;
        i3[j] = a3i;
    }
}

// Even samples to real parts, odd samples to imaginary parts.
void Deinterleave(const double* __restrict x, double* __restrict re, double* __restrict im, size_t count) {
    for (size_t j = 0; j < count; ++j) {
        re[j] = x[2 * j];
        im[j] = x[2 * j + 1];
    }
}

// The first radix-4 pass, on the samples read as complex points (even sample real, odd
// imaginary): chunk by chunk, the points are split into re/im and the pass runs while they are
// still in the first-level cache.
void RadixFourFromSamples(const double* x, double* re, double* im, const double* table, size_t q) {
    constexpr size_t kChunk = 256;
    for (size_t from = 0; from < q; from += kChunk) {
        const size_t count = q - from < kChunk ? q - from : kChunk;
        for (size_t part = 0; part < 4; ++part)
            Deinterleave(x + 2 * (part * q + from), re + part * q + from, im + part * q + from, count);
        RadixFourQuarters(re + from, re + q + from, re + 2 * q + from, re + 3 * q + from, im + from, im + q + from,
                          im + 2 * q + from, im + 3 * q + from, TwiddlesOf(table, q, from), count);
    }
}

// The first pass as radix 2 (for an even log2 of the complex length, so radix-4 passes end at 8).
[[gnu::noinline]] void RadixTwoFromSamples(const double* __restrict x, double* __restrict re, double* __restrict im,
                         const double* __restrict t, size_t h) {
    const double* x1 = x + 2 * h;
    for (size_t j = 0; j < h; ++j) {
        const double ar = x[2 * j], ai = x[2 * j + 1], br = x1[2 * j], bi = x1[2 * j + 1];
        re[j] = ar + br;
        im[j] = ai + bi;
        Z210_TWIDDLE(re[h + j], im[h + j], ar - br, ai - bi, t[j], t[h + j]);
    }
}

// Eight doubles in one value: the compiler maps its operations and shuffles onto the widest
// vector registers the target has (several narrower ones where it has no 512-bit registers).
using Lanes = double __attribute__((vector_size(64)));

inline Lanes LoadLanes(const double* from) {
    Lanes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline void StoreLanes(double* to, const Lanes& v) { std::memcpy(to, &v, sizeof v); }

// rows[i][j] becomes rows[j][i].
inline void Transpose(Lanes (&rows)[8]) {
    Lanes t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = __builtin_shufflevector(rows[i], rows[i + 1], 0, 8, 2, 10, 4, 12, 6, 14);
        t[i + 1] = __builtin_shufflevector(rows[i], rows[i + 1], 1, 9, 3, 11, 5, 13, 7, 15);
    }
    for (int i = 0; i < 8; i += 4) {
        for (int j = 0; j < 2; ++j) {
            u[i + j] = __builtin_shufflevector(t[i + j], t[i + j + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            u[i + j + 2] = __builtin_shufflevector(t[i + j], t[i + j + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        }
    }
    for (int j = 0; j < 4; ++j) {
        rows[j] = __builtin_shufflevector(u[j], u[j + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        rows[j + 4] = __builtin_shufflevector(u[j], u[j + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// Radix-2 decimation in frequency of 8 points in place, each point 8 independent lanes; the
// result is in bit-reversed point order.
inline void EightPoints(Lanes (&re)[8], Lanes (&im)[8]) {
    // Span 8: the differences of points j and j + 4 turn by w8^j, w8 = e^(-i pi / 4).
    Lanes dr[4], di[4];
    for (int j = 0; j < 4; ++j) {
        dr[j] = re[j] - re[j + 4];
        di[j] = im[j] - im[j + 4];
        re[j] += re[j + 4];
        im[j] += im[j + 4];
    }
    re[4] = dr[0];
    im[4] = di[0];
    re[5] = kSqrtHalf * (dr[1] + di[1]);
    im[5] = kSqrtHalf * (di[1] - dr[1]);
    re[6] = di[2];
    im[6] = -dr[2];
    re[7] = kSqrtHalf * (di[3] - dr[3]);
    im[7] = -kSqrtHalf * (di[3] + dr[3]);
    // Span 4: the difference of points 1 and 3 turns by -i.
    for (int b = 0; b < 8; b += 4) {
        const Lanes d0r = re[b] - re[b + 2], d0i = im[b] - im[b + 2];
        const Lanes d1r = re[b + 1] - re[b + 3], d1i = im[b + 1] - im[b + 3];
        re[b] += re[b + 2];
        im[b] += im[b + 2];
        re[b + 1] += re[b + 3];
        im[b + 1] += im[b + 3];
        re[b + 2] = d0r;
        im[b + 2] = d0i;
        re[b + 3] = d1i;
        im[b + 3] = -d1r;
    }
    // Span 2.
    for (int b = 0; b < 8; b += 2) {
        const Lanes dr2 = re[b] - re[b + 1], di2 = im[b] - im[b + 1];
        re[b] += re[b + 1];
        im[b] += im[b + 1];
        re[b + 1] = dr2;
        im[b + 1] = di2;
    }
}

// The split of the half-length complex spectrum z into the spectrum of the real samples, in
// place; lo/hi point at the same arrays, hi one past the end, so bin k pairs with hi[-k].
void SplitPairs(double* __restrict loRe, double* __restrict loIm, double* __restrict hiRe, double* __restrict hiIm,
                const double* __restrict c, const double* __restrict s, size_t half) {
    for (size_t k = 1; k < half; ++k) {
        const double ar = loRe[k], ai = loIm[k];
        const double br = *(hiRe - k), bi = *(hiIm - k);
        const double er = 0.5 * (ar + br), ei = 0.5 * (ai - bi);
        const double orr = 0.5 * (ai + bi), oi = 0.5 * (br - ar);
        double tr, ti;
        Z210_TWIDDLE(tr, ti, orr, oi, c[k], s[k]);
        loRe[k] = er + tr;
        loIm[k] = ei + ti;
        *(hiRe - k) = er - tr;
        *(hiIm - k) = ti - ei;
    }
}

// One 8 x 8 tile of the bit reversal with the last three stages: the rows at `from` (high bits
// h) go, transformed, to the rows at `to` (high bits rev l).
void BitReverseTile(const double* __restrict re, const double* __restrict im, double* __restrict outRe,
                    double* __restrict outIm, int shift, size_t from, size_t to) {
    static constexpr uint32_t kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    Lanes blockRe[8], blockIm[8];
    for (uint32_t hh = 0; hh < 8; ++hh) {
        const size_t row = (size_t{kRev3[hh]} << shift) + from;
        blockRe[hh] = LoadLanes(re + row);
        blockIm[hh] = LoadLanes(im + row);
    }
    Transpose(blockRe);
    Transpose(blockIm);
    EightPoints(blockRe, blockIm);
    for (uint32_t p = 0; p < 8; ++p) {
        const size_t row = (size_t{kRev3[p]} << shift) + to;
        StoreLanes(outRe + row, blockRe[p]);
        StoreLanes(outIm + row, blockIm[p]);
    }
}

#undef Z210_TWIDDLE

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

    std::vector<double> cosines, sines;
    UnitCircle(m_, m_ / 4 * 3 + 1, cosines, sines);
    twiddles_.resize(static_cast<size_t>(logM_) + 1);
    // Radix-4 spans step down from the complex length, or from half of it when a radix-2 first
    // pass (with its own table) makes the count of halvings odd.
    int logSpan = logM_;
    if (logM_ % 2 == 0) {
        const uint32_t h = m_ / 2;
        Buffer table = Allocate(2 * size_t{h});
        for (uint32_t j = 0; j < h; ++j) {
            table[j] = cosines[j];
            table[h + j] = sines[j];
        }
        twiddles_[static_cast<size_t>(logM_)] = std::move(table);
        --logSpan;
    }
    for (; logSpan > 3; logSpan -= 2) {
        const uint32_t span = 1u << logSpan, q = span / 4, stride = m_ / span;
        Buffer table = Allocate(6 * size_t{q});
        for (uint32_t j = 0; j < q; ++j) {
            for (uint32_t r = 1; r <= 3; ++r) {
                table[(2 * r - 2) * q + j] = cosines[size_t{r} * j * stride];
                table[(2 * r - 1) * q + j] = sines[size_t{r} * j * stride];
            }
        }
        twiddles_[static_cast<size_t>(logSpan)] = std::move(table);
    }
    {
        UnitCircle(n_, m_ / 2, cosines, sines);
        splitCos_ = Allocate(m_ / 2);
        splitSin_ = Allocate(m_ / 2);
        for (uint32_t k = 0; k < m_ / 2; ++k) {
            splitCos_[k] = cosines[k];
            splitSin_[k] = sines[k];
        }
    }
    {
        const int middleBits = logM_ - 6;
        reverseMiddle_.resize(size_t{1} << middleBits);
        for (uint32_t i = 0; i < reverseMiddle_.size(); ++i) reverseMiddle_[i] = ReverseBits(i, middleBits);
    }
}

RealFft::~RealFft() = default;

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

void RealFft::RadixFourPass(double* re, double* im, uint32_t span) const {
    const uint32_t q = span / 4;
    RadixFourQuarters(re, re + q, re + 2 * q, re + 3 * q, im, im + q, im + 2 * q, im + 3 * q,
                      TwiddlesOf(twiddles_[static_cast<size_t>(Log2(span))].get(), q), q);
}

bool RealFft::Dif(double* re, double* im, uint32_t span, const std::atomic<bool>* stop) {
    if (span <= kCacheSpan) {
        // The table of each span is looked up once for all its blocks.
        for (uint32_t l = span; l > 8; l /= 4) {
            const uint32_t q = l / 4;
            const Twiddles t = TwiddlesOf(twiddles_[static_cast<size_t>(Log2(l))].get(), q);
            for (uint32_t b = 0; b < span; b += l)
                RadixFourQuarters(re + b, re + b + q, re + b + 2 * q, re + b + 3 * q, im + b, im + b + q,
                                  im + b + 2 * q, im + b + 3 * q, t, q);
        }
        return true;
    }
    if (Stopped(stop)) return false;
    RadixFourPass(re, im, span);
    const uint32_t q = span / 4;
    for (uint32_t part = 0; part < 4; ++part)
        if (!Dif(re + part * q, im + part * q, q, stop)) return false;
    return true;
}

void RealFft::BitReverse(const double* re, const double* im, double* outRe, double* outIm) const {
    // 8 x 8 tiles: index (high 3 bits h, middle, low 3 bits l) goes to (rev l, rev middle, rev h).
    // A tile's rows are blocks of 8 points that still lack their last three stages; they are read
    // in rev-h order into a local block so that, across rows, every stage is a vector operation
    // and every output row a straight store of whole cache lines.
    const int shift = logM_ - 3;
    const auto tile = [re, im, outRe, outIm, shift, this](uint32_t middle) {
        BitReverseTile(re, im, outRe, outIm, shift, size_t{middle} << 3, size_t{reverseMiddle_[middle]} << 3);
    };
    // Tiles in an order that keeps both sides local: with middle = (a, b, c), a and c of 3 bits,
    // the 64 tiles of one b read 8-line runs along c and fill 8-line output runs along a (whose
    // reversal puts it lowest), all within 64 KiB per array.
    const int middleBits = logM_ - 6;
    if (middleBits < 6) {
        for (uint32_t middle = 0; middle < reverseMiddle_.size(); ++middle) tile(middle);
        return;
    }
    const int bBits = middleBits - 6;
    for (uint32_t b = 0; b < (1u << bBits); ++b)
        for (uint32_t a = 0; a < 8; ++a)
            for (uint32_t c = 0; c < 8; ++c) tile(a << (bBits + 3) | b << 3 | c);
}

void RealFft::SplitRealSpectrum(double* f) const {
    double* re = f;
    double* im = f + m_;
    const double z0r = re[0], z0i = im[0];
    re[0] = z0r + z0i;
    im[0] = z0r - z0i;  // f[N/2]: the real part of bin N/2
    const uint32_t half = m_ / 2;
    SplitPairs(re, im, re + m_, im + m_, splitCos_.get(), splitSin_.get(), half);
    if (half > 0) im[half] = -im[half];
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
    double* re = work_.get();
    double* im = workIm_;
    if (logM_ % 2 == 0) {
        const uint32_t h = m_ / 2;
        RadixTwoFromSamples(x, re, im, twiddles_[static_cast<size_t>(logM_)].get(), h);
        for (uint32_t part = 0; part < 2; ++part)
            if (!Dif(re + part * h, im + part * h, h, stop)) return false;
    } else {
        const uint32_t q = m_ / 4;
        RadixFourFromSamples(x, re, im, twiddles_[static_cast<size_t>(logM_)].get(), q);
        for (uint32_t part = 0; part < 4; ++part)
            if (!Dif(re + part * q, im + part * q, q, stop)) return false;
    }
    if (Stopped(stop)) return false;
    BitReverse(re, im, f, f + m_);
    if (Stopped(stop)) return false;
    SplitRealSpectrum(f);
    return true;
}

}  // namespace z210
