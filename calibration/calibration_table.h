// The calibration coefficients of a device: an {offset, scale} pair per ADC range and per DAC
// channel, in device codes as the library takes them and in millivolts as they would be shown.
#pragma once

#include <array>

#include "z210_ranges.h"
#include "z210api.h"

namespace z210 {

struct CoefPair {
    double offset = 0.0;
    double scale = 0.0;
};

// Sixteen pairs, in this order.
struct CalibrationTable {
    std::array<CoefPair, 6> AdcCodeCoef{};   // ADC codes, per range
    std::array<CoefPair, 6> AdcShownCoef{};  // millivolts, per range
    std::array<CoefPair, 2> DacCodeCoef{};   // DAC codes, per channel
    std::array<CoefPair, 2> DacShownCoef{};  // millivolts, per channel
};

struct CalibrationTables {
    CalibrationTable FactoryCoefs;  // from the device description
    CalibrationTable UserCoefs;     // nothing fills it
    CalibrationTable WorkingCoefs;  // what goes to the device
};

// The factory table from the description record (pairs at offsets 192 and 544).
CalibrationTable BuildFactoryTable(const Z210_DEV_INFO& info);

// Clears the three tables, builds the factory table and copies it into the working one.
void LoadCalibrationTables(CalibrationTables& tables, const Z210_DEV_INFO& info);

}  // namespace z210
