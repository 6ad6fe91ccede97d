/*
 * Exercises TSpectrumAnalyzer as its tests use it: a length fixed at construction or by SetLength,
 * Transform into a half-complex array with real parts at k and imaginary parts at N/2 + k,
 * Magnitudes taken from that array, and MakeWindow, which also sets HalfWidth and DcBins. Both
 * peak searches start at bin H, so the window must be made before searching. FindPeak works on
 * magnitudes against a floor, FindPeakInSpectrum works directly on the transform output, and the
 * two must agree. A stop flag passed at construction makes a transform fail when it is set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "adc/core/spectrum_analyzer.h"

namespace {

using z210::TSpectrumAnalyzer;

TEST(SpectrumAnalyzer, ConstantGivesItsValueInBinZero) {
    TSpectrumAnalyzer analyzer(256, nullptr);
    std::vector<double> x(256, -0.625), f(256);
    ASSERT_TRUE(analyzer.Transform(x.data(), f.data()));
    ASSERT_TRUE(analyzer.Magnitudes(f.data(), f.data()));
    // 256 samples of -0.625 sum to -160 in bin zero; Magnitudes brings bin zero back to that sum
    // over N with its sign kept, giving -0.625.
    EXPECT_DOUBLE_EQ(f[0], -0.625);
    for (int k = 1; k < 128; ++k) EXPECT_NEAR(f[k], 0.0, 1e-15) << k;
}

TEST(SpectrumAnalyzer, FindsTheFirstOfEqualPeaksFromTheHalfWidthOn) {
    TSpectrumAnalyzer analyzer(64, nullptr);
    std::vector<double> w(64);
    ASSERT_TRUE(analyzer.MakeWindow(w.data(), 6));
    // Window type 6 gives H = 5, so both searches start at bin 5.
    ASSERT_EQ(analyzer.HalfWidth(), 5u);
    std::vector<double> magnitudes(64, 0.0);
    magnitudes[2] = 9.0;  // below H: not searched
    magnitudes[12] = magnitudes[20] = 3.0;
    // Bins 12 and 20 tie; the lower one wins.
    EXPECT_EQ(analyzer.FindPeak(magnitudes.data(), -67108864), 12);
    // The floor is exclusive: a peak equal to it is not found.
    EXPECT_EQ(analyzer.FindPeak(magnitudes.data(), 3.0), -1);  // only values above the floor
    magnitudes.assign(64, -7e7);
    EXPECT_EQ(analyzer.FindPeak(magnitudes.data(), -1e9), -1);  // the floor never goes below -6e7

    // N = 8 gives only 4 bins, all below H.
    TSpectrumAnalyzer shortRecord(8, nullptr);  // N/2 <= H: an empty range
    std::vector<double> w8(8);
    ASSERT_TRUE(shortRecord.MakeWindow(w8.data(), 6));
    EXPECT_EQ(shortRecord.FindPeak(std::vector<double>(8, 1.0).data(), -67108864), -1);
}

// Half-complex spectra of N = 64 with the given bins set (all others 0), and the bin the search
// on the transform's output finds (H = 5 with window type 6).
TEST(SpectrumAnalyzer, FindsThePeakStraightFromTheTransformOutput) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, std::complex<double>>> bins;
        int peak;
    };
    // Magnitude counts both parts: 3 real at bin 12 ties 3i at bin 20 and the lower bin wins, and
    // |-2i| = 2 beats 1. In silence bin 5 is still returned, so a zero magnitude counts as found
    // here.
    const Case cases[] = {
        {"below H: not searched", {{2, 9.0}, {12, 3.0}}, 12},
        {"equal magnitudes from either part: the first", {{20, {0.0, 3.0}}, {12, {3.0, 0.0}}}, 12},
        {"the imaginary part counts", {{12, {1.0, 0.0}}, {20, {0.0, -2.0}}}, 20},
        {"the last bin", {{31, 5.0}}, 31},
        {"a bin that is not a number never wins", {{12, kNan}, {13, 1.0}}, 13},
        {"silence: the first searched bin", {}, 5},
    };
    TSpectrumAnalyzer analyzer(64, nullptr);
    std::vector<double> w(64);
    ASSERT_TRUE(analyzer.MakeWindow(w.data(), 6));
    // Each case starts from an all-zero spectrum and writes the real part at k and the imaginary
    // part at 32 + k.
    for (const Case& c : cases) {
        std::vector<double> f(64, 0.0);
        for (const auto& [k, value] : c.bins) {
            f[k] = value.real();
            f[32 + k] = value.imag();
        }
        EXPECT_EQ(analyzer.FindPeakInSpectrum(f.data()), c.peak) << c.what;
    }
    // When every value is NaN no bin qualifies, and the result is -1.
    std::vector<double> noNumber(64, kNan);
    EXPECT_EQ(analyzer.FindPeakInSpectrum(noNumber.data()), -1);

    TSpectrumAnalyzer shortRecord(8, nullptr);  // N/2 <= H: an empty range
    std::vector<double> w8(8);
    ASSERT_TRUE(shortRecord.MakeWindow(w8.data(), 6));
    EXPECT_EQ(shortRecord.FindPeakInSpectrum(std::vector<double>(8, 1.0).data()), -1);
}

TEST(SpectrumAnalyzer, SearchOnTheTransformOutputAgreesWithTheMagnitudes) {
    // The fixed seed keeps the random spectra the same on every run.
    std::mt19937_64 generator(5);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (uint32_t n : {16u, 64u, 1024u, 4096u}) {
        TSpectrumAnalyzer analyzer(n, nullptr);
        std::vector<double> w(n), f(n), magnitudes(n);
        ASSERT_TRUE(analyzer.MakeWindow(w.data(), 6));
        for (int trial = 0; trial < 20; ++trial) {
            for (double& v : f) v = normal(generator);
            // The random array is treated as transform output; FindPeak gets the same floor as in
            // the earlier test.
            ASSERT_TRUE(analyzer.Magnitudes(f.data(), magnitudes.data()));
            EXPECT_EQ(analyzer.FindPeakInSpectrum(f.data()), analyzer.FindPeak(magnitudes.data(), -67108864))
                << "N = " << n << " trial " << trial;
        }
    }
}

TEST(SpectrumAnalyzer, RefusesWhatItCannotTransform) {
    std::vector<double> x(16, 1.0), f(16);
    // A zero length refuses every call, SetLength(0) included.
    TSpectrumAnalyzer none(0, nullptr);
    EXPECT_FALSE(none.Transform(x.data(), f.data()));
    EXPECT_FALSE(none.Magnitudes(f.data(), f.data()));
    EXPECT_FALSE(none.SetLength(0));

    TSpectrumAnalyzer analyzer(16, nullptr);
    EXPECT_FALSE(analyzer.Transform(nullptr, f.data()));
    EXPECT_FALSE(analyzer.Transform(x.data(), nullptr));
    // Transform refuses input and output in one buffer, while Magnitudes accepted that above.
    EXPECT_FALSE(analyzer.Transform(x.data(), x.data()));
    ASSERT_TRUE(analyzer.SetLength(32));
    EXPECT_EQ(analyzer.Length(), 32u);
    x.resize(32, 1.0);
    f.resize(32);
    // After SetLength(32) the buffers must be resized to match; bin zero holds the unscaled sum of
    // 32 ones.
    EXPECT_TRUE(analyzer.Transform(x.data(), f.data()));
    EXPECT_DOUBLE_EQ(f[0], 32.0);

    const std::atomic<bool> stop{true};
    // The stop flag is already set, so the 1024-point transform fails.
    TSpectrumAnalyzer stopped(1024, &stop);
    std::vector<double> big(1024, 1.0), out(1024);
    EXPECT_FALSE(stopped.Transform(big.data(), out.data()));
}

TEST(SpectrumAnalyzer, UnknownWindowTypeClearsTheWindow) {
    TSpectrumAnalyzer analyzer(16, nullptr);
    std::vector<double> w(16, 3.0);
    // Type 6 also gives 5 DC bins.
    ASSERT_TRUE(analyzer.MakeWindow(w.data(), 6));
    EXPECT_EQ(analyzer.DcBins(), 5u);
    std::vector<double> untouched(16, 3.0);
    // Type 9 is unknown: MakeWindow returns false, resets the count, DcBins and HalfWidth to zero,
    // and writes nothing to the buffer.
    EXPECT_FALSE(analyzer.MakeWindow(untouched.data(), 9));
    EXPECT_EQ(analyzer.Window().count, 0);
    EXPECT_EQ(analyzer.DcBins(), 0u);
    EXPECT_EQ(analyzer.HalfWidth(), 0u);
    EXPECT_EQ(untouched, std::vector<double>(16, 3.0));
}

}  // namespace
