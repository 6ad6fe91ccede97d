/*
 * Checks the factory calibration table built from device info, and the loading of the three table
 * sets. Code coefficients are copied as read. Shown coefficients keep the scale and get a rescaled
 * offset. After loading, the user table is zeroed and the working table holds the factory code
 * coefficients.
 */
#include <gtest/gtest.h>

#include "calibration_table.h"

namespace {

TEST(Calibration, FactoryTableConvertsOffsetsToShownMillivolts) {
    Z210_DEV_INFO info{};
    for (int r = 0; r < 6; ++r) info.AdcCoef[r] = {6000.0, 1.0 + r * 0.001};
    info.DacCoef[0] = {60.0, 0.997};
    info.DacCoef[1] = {-1200.0, 1.002};
    const z210::CalibrationTable table = z210::BuildFactoryTable(info);
    // The shown ADC offset for a range is offset*1000*R/6e6, with R taken from this row. For
    // example 6000*1000*10/6e6 = 10 for range 0, down to 0.2 for range 5.
    const double shownMillivolts[6] = {10, 5, 2, 1, 0.5, 0.2};
    for (size_t r = 0; r < 6; ++r) {
        EXPECT_EQ(table.AdcCodeCoef[r].offset, 6000.0);
        EXPECT_EQ(table.AdcCodeCoef[r].scale, info.AdcCoef[r].Scale);
        EXPECT_NEAR(table.AdcShownCoef[r].offset, shownMillivolts[r], 1e-12) << r;
        EXPECT_EQ(table.AdcShownCoef[r].scale, table.AdcCodeCoef[r].scale);
    }
    // The shown DAC offsets are the code offsets divided by 6: 60 gives 10 and -1200 gives -200.
    EXPECT_NEAR(table.DacShownCoef[0].offset, 10.0, 1e-12);
    EXPECT_NEAR(table.DacShownCoef[1].offset, -200.0, 1e-12);
    EXPECT_EQ(table.DacCodeCoef[1].scale, 1.002);
    EXPECT_EQ(table.DacShownCoef[1].scale, 1.002);
    // Sixteen pairs: six ADC code, six ADC shown, two DAC code and two DAC shown coefficients, so
    // the table holds nothing else.
    static_assert(sizeof(z210::CalibrationTable) == 16 * sizeof(z210::CoefPair));
}

TEST(Calibration, LoadingClearsTheTablesAndWorksWithTheFactoryOne) {
    Z210_DEV_INFO info{};
    info.AdcCoef[2] = {-2500.0, 1.004};
    z210::CalibrationTables tables;
    // These values are planted in the user and working tables and must not survive loading.
    tables.UserCoefs.AdcCodeCoef[0] = {1, 2};
    tables.WorkingCoefs.DacCodeCoef[1] = {3, 4};
    z210::LoadCalibrationTables(tables, info);
    EXPECT_EQ(tables.WorkingCoefs.AdcCodeCoef[2].offset, -2500.0);
    EXPECT_EQ(tables.WorkingCoefs.AdcCodeCoef[2].scale, 1.004);
    EXPECT_EQ(tables.WorkingCoefs.DacCodeCoef[1].offset, 0.0);
    EXPECT_EQ(tables.UserCoefs.AdcCodeCoef[0].offset, 0.0);
    // Range 2 of the factory table: -2500*1000*2/6e6, about -0.833.
    EXPECT_EQ(tables.FactoryCoefs.AdcShownCoef[2].offset, -2500.0 * 1000 * 2 / 6e6);
}

}  // namespace
