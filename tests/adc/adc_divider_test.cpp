// The reference divider for a requested frequency, and the averaging factor a frequency typed
// by the user leaves room for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "adc/rules/adc_divider.h"

namespace {

using z210::DividerStatus;

// A 2 MHz reference: 500 kHz gives a raw divider of 2e6 / 500e3 = 4.
constexpr double kRef = 2000000.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(AdcDivider, RoundsHalfUpRefusesOverRangeAndKeepsTheAveragingFloor) {
    // Each row gives a reference in Hz, a request in kHz, an averaging factor, and the expected
    // status and divider.
    const struct {
        const char* what;
        double ref, khz;
        uint32_t factor;
        DividerStatus status;
        uint32_t divider;
    } cases[] = {
        {"500 kHz", kRef, 500.0, 1, DividerStatus::Ok, 4},
        {"500 kHz under averaging 8", kRef, 500.0, 8, DividerStatus::Ok, 8},
        {"500 kHz under averaging 128", kRef, 500.0, 128, DividerStatus::Ok, 128},
        {"a half rounds up (2.5)", kRef, 800.0, 1, DividerStatus::Ok, 3},
        {"just below a half rounds down", kRef, 800.1, 1, DividerStatus::Ok, 2},
        {"333.3 kHz", kRef, 333.3, 1, DividerStatus::Ok, 6},
        {"2^20 is the largest divider", 1048576000.0, 1.0, 1, DividerStatus::Ok, 1048576},
        {"one above 2^20", 1048577000.0, 1.0, 1, DividerStatus::OverRange, 0},
        {"1 Hz", kRef, 0.001, 1, DividerStatus::OverRange, 0},
        {"a huge divider is compared before conversion", kRef, 1e-300, 1, DividerStatus::OverRange, 0},
        {"above the reference: divider 0 raised to 1", kRef, 5000.0, 1, DividerStatus::Ok, 1},
        {"averaging factor 0 counts as 1", kRef, 5000.0, 0, DividerStatus::Ok, 1},
        {"zero", kRef, 0.0, 1, DividerStatus::BadRequest, 0},
        {"negative", kRef, -500.0, 1, DividerStatus::BadRequest, 0},
        {"NaN", kRef, kNaN, 1, DividerStatus::BadRequest, 0},
        {"infinite", kRef, kInf, 1, DividerStatus::BadRequest, 0},
        {"no reference", 0.0, 500.0, 1, DividerStatus::BadReference, 0},
        {"reference NaN", kNaN, 500.0, 1, DividerStatus::BadReference, 0},
    };
    for (const auto& c : cases) {
        const z210::DividerResult result = z210::AdcDivider(c.ref, c.khz, c.factor);
        EXPECT_EQ(result.status, c.status) << c.what;
        // The divider is compared only on success; a failed result's divider is left unchecked.
        if (c.status == DividerStatus::Ok) {
            EXPECT_EQ(result.divider, c.divider) << c.what;
        }
    }
}

TEST(AdcDivider, EnteredFrequencyLowersTheAveragingFactorToItsDivider) {
    const struct {
        const char* what;
        double ref, khz;
        uint32_t factor;
        DividerStatus status;
        uint32_t expected;
    } cases[] = {
        {"500 kHz under 8 drops to 4", kRef, 500.0, 8, DividerStatus::Ok, 4},
        {"500 kHz under 4 stays", kRef, 500.0, 4, DividerStatus::Ok, 4},
        {"500 kHz under 2 stays", kRef, 500.0, 2, DividerStatus::Ok, 2},
        {"666.67 kHz rounds to divider 3", kRef, 666.67, 128, DividerStatus::Ok, 3},
        {"above 2000 kHz counts as 2000", kRef, 3000.0, 8, DividerStatus::Ok, 1},
        {"1 Hz leaves the factor", kRef, 0.001, 128, DividerStatus::Ok, 128},
        {"never below 1", 500000.0, 2000.0, 8, DividerStatus::Ok, 1},
        {"factor 0 counts as 1", kRef, 500.0, 0, DividerStatus::Ok, 1},
        {"zero", kRef, 0.0, 8, DividerStatus::BadRequest, 8},
        {"negative", kRef, -1.0, 8, DividerStatus::BadRequest, 8},
        {"NaN", kRef, kNaN, 8, DividerStatus::BadRequest, 8},
        {"no reference", -2.0, 500.0, 8, DividerStatus::BadReference, 8},
    };
    for (const auto& c : cases) {
        const z210::AveragingResult result = z210::AveragingForRequest(c.ref, c.khz, c.factor);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.factor, c.expected) << c.what;
    }
}

TEST(AdcDivider, AveragingListIndexAndFactor) {
    const struct {
        int index;
        uint32_t factor;
    } listed[] = {{0, 1}, {1, 2}, {3, 4}, {127, 128}};
    for (const auto& c : listed) {
        EXPECT_EQ(z210::AveragingFactorOfIndex(c.index), c.factor) << "index " << c.index;
        EXPECT_EQ(z210::AveragingIndexOfFactor(c.factor), c.index) << "factor " << c.factor;
    }
    // Indices outside 0 to 127 give factor 1.
    EXPECT_EQ(z210::AveragingFactorOfIndex(-1), 1u);
    EXPECT_EQ(z210::AveragingFactorOfIndex(128), 1u);
    // A factor of 0 maps to the first index, and factors above 128 map to the last.
    EXPECT_EQ(z210::AveragingIndexOfFactor(0), 0);
    EXPECT_EQ(z210::AveragingIndexOfFactor(500), 127);
}

}  // namespace
