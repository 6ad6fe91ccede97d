/*
 * Checks the window table and MakeWindow. Each type from 1 to 8 has a coefficient count and a
 * DC-bin and half-width pair, and its window is the cosine sum w[i] = Σ c[k]·cos(2πki/n), so at i
 * = 0 it equals the plain sum of the coefficients and at i = n/2 their alternating sum. Long
 * windows are compared with directly computed cosines, a set stop flag or an unknown type leaves
 * the buffer as it was, and WindowSum and WindowPower are checked for type 6.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "adc/core/window_table.h"

namespace {

TEST(Window, EveryTypeSumsItsCoefficientsAtZeroAndPeaksAtTheMiddle) {
    // Both tables are indexed by type - 1; each bin pair is dcBins, then halfWidth.
    const uint32_t expectedCounts[] = {2, 2, 3, 3, 4, 5, 7, 9};
    const uint32_t expectedBins[][2] = {{2, 15}, {3, 15}, {3, 15}, {3, 15}, {4, 4}, {5, 5}, {7, 7}, {9, 9}};
    for (int type = 1; type <= 8; ++type) {
        const z210::WindowType* table = z210::FindWindowType(type);
        ASSERT_NE(table, nullptr);
        const auto& c = table->coefficients;
        EXPECT_EQ(c.count, expectedCounts[type - 1]);
        EXPECT_EQ(table->dcBins, expectedBins[type - 1][0]);
        EXPECT_EQ(table->halfWidth, expectedBins[type - 1][1]);
        std::vector<double> w(8);
        z210::WindowCoefficients record;
        // With n = 8, index 4 is the middle, where cos(πk) alternates between 1 and -1.
        ASSERT_TRUE(z210::MakeWindow(type, record, w.data(), 8, nullptr));
        EXPECT_EQ(record.count, c.count);
        double sum = 0, alternating = 0;
        for (int k = 0; k < c.count; ++k) {
            sum += c.c[k];
            alternating += (k % 2 ? -1 : 1) * c.c[k];
        }
        EXPECT_DOUBLE_EQ(w[0], sum) << type;
        EXPECT_NEAR(w[4], alternating, 1e-15) << type;
        EXPECT_NEAR(w[4], 1.0, 1e-9) << type;    // every window peaks at 1 in the middle
        // w[2] and w[6] lie at equal distances from the middle.
        EXPECT_NEAR(w[2], w[6], 1e-15) << type;  // and is symmetric
        if (type == 6) {
            EXPECT_NEAR(w[0], 2.17e-5, 0.01e-5);
        }
    }
}

TEST(Window, RecurrenceMatchesDirectCosinesForLargeLengths) {
    // 2^19 + 8 = 524296 samples.
    const uint32_t n = (1u << 19) + 8;  // more than one chunk, not a power of two
    std::vector<double> w(n);
    z210::WindowCoefficients record;
    ASSERT_TRUE(z210::MakeWindow(8, record, w.data(), n, nullptr));
    double worst = 0;
    // Every 997th sample is compared with a long double sum of the cosines computed directly.
    for (uint32_t i = 0; i < n; i += 997) {
        long double direct = 0;
        for (int k = 0; k < record.count; ++k) direct += record.c[k] * cosl(2.0L * M_PIl * k * i / n);
        worst = std::max(worst, std::fabs(w[i] - static_cast<double>(direct)));
    }
    EXPECT_LT(worst, 1e-14);
}

TEST(Window, StopFlagOrUnknownTypeLeaveTheBufferAlone) {
    std::vector<double> w(16, 7.0);
    z210::WindowCoefficients record;
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(z210::MakeWindow(6, record, w.data(), 16, &stop));
    EXPECT_EQ(record.count, 5);  // the record is filled before the values
    EXPECT_EQ(w, std::vector<double>(16, 7.0));
    for (int type : {0, 9, -1}) {
        EXPECT_FALSE(z210::MakeWindow(type, record, w.data(), 16, nullptr));
        // An unknown type also resets the record's count to zero.
        EXPECT_EQ(record.count, 0);
        EXPECT_EQ(w, std::vector<double>(16, 7.0));
    }
}

TEST(Window, DerivedQuantitiesOfTypeSix) {
    const auto& c = z210::FindWindowType(6)->coefficients;
    // Over n samples the higher cosines cancel, leaving n·c[0], here 1000 × 0.3232153788877343.
    EXPECT_DOUBLE_EQ(z210::WindowSum(c, 1000), 1000 * 0.3232153788877343);
    // The mean square of a cosine sum: c[0]² plus half of each higher coefficient squared.
    const double power = 0.3232153788877343 * 0.3232153788877343 +
                         (0.471492143957626 * 0.471492143957626 + 0.1755341299601972 * 0.1755341299601972 +
                          0.02849699010614994 * 0.02849699010614994 + 0.001261357088292677 * 0.001261357088292677) /
                             2;
    EXPECT_NEAR(z210::WindowPower(c), power, 1e-16);
    // No coefficients give zero power.
    EXPECT_EQ(z210::WindowPower(z210::WindowCoefficients{}), 0.0);
}

}  // namespace
