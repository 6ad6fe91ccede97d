// The real transform against the definition: a plain O(N^2) DFT for every small length, a
// long-double reference FFT for the accuracy at 2^20, and spectra known in closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "adc/core/real_fft.h"

namespace {

using z210::RealFft;
using LongComplex = std::complex<long double>;
constexpr long double kPi = 3.141592653589793238462643383279502884L;

std::vector<double> RandomSamples(uint32_t n, uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x) v = uniform(generator);
    return x;
}

// Bin k of the half-complex output (imaginary part 0 for bins 0 and N/2).
std::complex<double> Bin(const std::vector<double>& f, uint32_t k) {
    const uint32_t n = static_cast<uint32_t>(f.size());
    const bool real = k == 0 || 2 * k == n;
    return {f[k], real ? 0.0 : f[n / 2 + k]};
}

// Relative RMS error of the output bins 0 .. N/2 against a reference.
double RelativeRmsError(const std::vector<double>& f, const std::vector<LongComplex>& reference) {
    long double error = 0, norm = 0;
    for (uint32_t k = 0; k < reference.size(); ++k) {
        const LongComplex d = LongComplex(Bin(f, k).real(), Bin(f, k).imag()) - reference[k];
        error += std::norm(d);
        norm += std::norm(reference[k]);
    }
    return static_cast<double>(std::sqrt(error / norm));
}

std::vector<LongComplex> PlainDft(const std::vector<double>& x) {
    const size_t n = x.size();
    std::vector<LongComplex> bins(n / 2 + 1);
    for (size_t k = 0; k < bins.size(); ++k)
        for (size_t t = 0; t < n; ++t) {
            const long double angle = -2 * kPi * static_cast<long double>((k * t) % n) / n;
            bins[k] += static_cast<long double>(x[t]) * LongComplex(cosl(angle), sinl(angle));
        }
    return bins;
}

// Radix-2 FFT in long double with every twiddle evaluated directly: a reference far more exact
// than the double transform under test.
std::vector<LongComplex> ReferenceFft(const std::vector<double>& x) {
    const size_t n = x.size();
    std::vector<LongComplex> a(x.begin(), x.end());
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        for (size_t j = 0; j < len / 2; ++j) {
            const long double angle = -2 * kPi * j / len;
            const LongComplex w(cosl(angle), sinl(angle));
            for (size_t start = 0; start < n; start += len) {
                const LongComplex u = a[start + j], v = a[start + j + len / 2] * w;
                a[start + j] = u + v;
                a[start + j + len / 2] = u - v;
            }
        }
    }
    a.resize(n / 2 + 1);
    return a;
}

TEST(RealFft, MatchesThePlainDftForEverySmallLength) {
    for (uint32_t n = 1; n <= 4096; n *= 2) {
        const std::vector<double> x = RandomSamples(n, n);
        std::vector<double> f(n);
        RealFft fft(n);
        ASSERT_TRUE(fft.Transform(x.data(), f.data()));
        EXPECT_LT(RelativeRmsError(f, PlainDft(x)), 1e-15) << "N = " << n;
    }
}

TEST(RealFft, KeepsDoublePrecisionAtTwoToTheTwenty) {
    const uint32_t n = 1u << 20;
    const std::vector<double> x = RandomSamples(n, 7);
    std::vector<double> f(n);
    RealFft fft(n);
    ASSERT_TRUE(fft.Transform(x.data(), f.data()));
    EXPECT_LT(RelativeRmsError(f, ReferenceFft(x)), 1e-15);
}

// A constant, cosines and sines on exact bins: every bin is known in closed form.
TEST(RealFft, GivesKnownSpectraAtLargeLengths) {
    for (uint32_t n : {1u << 17, 1u << 22}) {
        const uint32_t k1 = 1000, k2 = n / 2 - 3;
        std::vector<double> x(n);
        for (uint32_t t = 0; t < n; ++t) {
            const long double phase = 2 * kPi / n * t;
            x[t] = static_cast<double>(0.25L + 1.5L * cosl(phase * k1) - 0.75L * sinl(phase * k2));
        }
        std::vector<double> f(n);
        RealFft fft(n);
        ASSERT_TRUE(fft.Transform(x.data(), f.data()));
        const double tolerance = 1e-9 * n;
        double worst = 0;
        for (uint32_t k = 0; k <= n / 2; ++k) {
            std::complex<double> expected = 0;
            if (k == 0) expected = 0.25 * n;
            if (k == k1) expected = 0.75 * n;
            if (k == k2) expected = {0.0, 0.375 * n};  // -0.75 sin: +i N 0.75 / 2 in e^(-i) convention
            worst = std::max(worst, std::abs(Bin(f, k) - expected));
        }
        EXPECT_LT(worst, tolerance) << "N = " << n;
    }
}

// The imaginary parts run in ascending bin order behind the real parts (not backwards as in
// FFTW's half-complex format).
TEST(RealFft, PutsImaginaryPartsInAscendingOrder) {
    const uint32_t n = 64;
    std::vector<double> x(n), f(n);
    for (uint32_t t = 0; t < n; ++t)
        x[t] = std::sin(2 * M_PI * 3 * t / n) + 2 * std::sin(2 * M_PI * 5 * t / n);
    RealFft fft(n);
    ASSERT_TRUE(fft.Transform(x.data(), f.data()));
    EXPECT_NEAR(f[n / 2 + 3], -0.5 * n, 1e-12);
    EXPECT_NEAR(f[n / 2 + 5], -1.0 * n, 1e-12);
    EXPECT_NEAR(f[n - 3], 0.0, 1e-12);
    EXPECT_NEAR(f[n - 5], 0.0, 1e-12);
}

TEST(RealFft, ConstantAndCosineGiveSingleBins) {
    for (uint32_t n : {2u, 8u, 128u, 1024u}) {
        RealFft fft(n);
        std::vector<double> x(n, -1.25), f(n);
        ASSERT_TRUE(fft.Transform(x.data(), f.data()));
        EXPECT_DOUBLE_EQ(f[0], -1.25 * n);
        for (uint32_t k = 1; k < n; ++k) EXPECT_NEAR(f[k], 0.0, 1e-12 * n) << n << " " << k;

        if (n < 8) continue;
        const uint32_t k0 = n / 4 - 1;
        for (uint32_t t = 0; t < n; ++t) x[t] = std::cos(2 * M_PI * k0 * t / n);
        ASSERT_TRUE(fft.Transform(x.data(), f.data()));
        for (uint32_t k = 0; k <= n / 2; ++k)
            EXPECT_NEAR(std::abs(Bin(f, k)) / (n / 2), k == k0 ? 1.0 : 0.0, 1e-13) << n << " " << k;
    }
}

// The caller's buffers need no alignment: one double off gives the same output, at a length of
// cache-resident passes and at one whose first pass writes past the caches.
TEST(RealFft, TakesBuffersAtAnyAlignment) {
    for (uint32_t n : {4096u, 1u << 19}) {
        const std::vector<double> x = RandomSamples(n, 11);
        std::vector<double> shiftedX(n + 1), f(n), shiftedF(n + 1);
        std::copy(x.begin(), x.end(), shiftedX.begin() + 1);
        RealFft fft(n);
        ASSERT_TRUE(fft.Transform(x.data(), f.data()));
        ASSERT_TRUE(fft.Transform(shiftedX.data() + 1, shiftedF.data() + 1));
        EXPECT_TRUE(std::equal(f.begin(), f.end(), shiftedF.begin() + 1)) << "N = " << n;
    }
}

TEST(RealFft, StopFlagEndsTheTransformAndLengthsAreChecked) {
    RealFft fft(1u << 16);
    std::vector<double> x(1u << 16, 1.0), f(1u << 16);
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(fft.Transform(x.data(), f.data(), &stop));
    for (uint32_t bad : {0u, 3u, 1000u, (1u << 30) + 1, 1u << 31}) {
        EXPECT_FALSE(RealFft::ValidLength(bad)) << bad;
        EXPECT_THROW(RealFft{bad}, std::invalid_argument) << bad;
    }
    EXPECT_TRUE(RealFft::ValidLength(1u << 30));
}

}  // namespace
