/*
 * Copies each ADC range's and DAC channel's {offset, scale} from the device description into a
 * factory table, alongside a shown form whose offset is converted from codes to millivolts, and
 * makes that table the working one.
 */
#include "calibration_table.h"

namespace z210 {

CalibrationTable BuildFactoryTable(const Z210_DEV_INFO& info) {
    CalibrationTable table;
    for (size_t r = 0; r < table.AdcCodeCoef.size(); ++r) {
        table.AdcCodeCoef[r] = {info.AdcCoef[r].Offset, info.AdcCoef[r].Scale};
        // The offset in codes times the range's volts per code, times 1000, gives millivolts; the
        // scale passes unchanged.
        table.AdcShownCoef[r] = {info.AdcCoef[r].Offset * 1000 * kRangeVolts[r] * (1 / kAdcCodesPerRange),
                                 info.AdcCoef[r].Scale};
    }
    for (size_t c = 0; c < table.DacCodeCoef.size(); ++c) {
        table.DacCodeCoef[c] = {info.DacCoef[c].Offset, info.DacCoef[c].Scale};
        table.DacShownCoef[c] = {info.DacCoef[c].Offset * 1000 * 5 * (1 / kDacCodesPer5Volts), info.DacCoef[c].Scale};
    }
    return table;
}

void LoadCalibrationTables(CalibrationTables& tables, const Z210_DEV_INFO& info) {
    // Resetting first leaves UserCoefs all zero, whatever the tables held before.
    tables = CalibrationTables{};
    tables.FactoryCoefs = BuildFactoryTable(info);
    tables.WorkingCoefs = tables.FactoryCoefs;
}

}  // namespace z210
