// What a measurement is set up with: the multimeter page and the generator page as the window
// would show them (plain values, no Qt), and the acquisition set-up a run takes from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "adc/run/acquisition_setup.h"
#include "calibration_table.h"
#include "adc/rules/channel_table.h"
#include "dac/core/dac_snapshot.h"
#include "settings/measurement_kinds.h"

namespace z210::measure {

inline constexpr size_t kRangeCount = 6;

// Decimal places of the shown values per range index, as the window shows them.
struct DisplayPrecision {
    std::array<uint16_t, kRangeCount> dc{}, ac{}, frequency{};
};

struct MeasureSetup {
    // The multimeter page.
    int connectionMode = 0;                          // 0 common ground, 1 differential
    GroupCheck allChannels = GroupCheck::Unchecked;  // "Все каналы"
    PanelChecks checked{};                           // the panels' check boxes
    PanelIndices ranges{};                           // per panel: range index 0..5
    PanelIndices types{};                            // per panel: 0 DC, 1 AC, 2 AC+DC
    uint32_t averaging = 1;                          // averaging factor 1..128
    double adcRateKhz = 500.0;                       // requested ADC conversion rate
    // The rate was entered as the window's rate field takes an entry: an averaging factor that
    // would keep the rate from being reached gives way to it.
    bool rateEntered = false;
    ComputationMethod method = ComputationMethod::Sum;
    AmplitudeType amplitudeType = AmplitudeType::Rms;
    double acquisitionTime = 1.0;  // s
    DisplayPrecision precision;

    // The generator page.
    bool dacEnabled = false;  // "ЦАП"
    double dacRateKhz = 1000.0;
    std::array<DacChannelTexts, 2> dac{};

    // The device to open when the command line names none (the serial a settings file keeps).
    std::string serial;
};

// The logical channel table the set-up asks for, every entry with the averaging factor given.
ChannelTable ChannelTableOf(const MeasureSetup& setup, uint32_t averaging);

// The streams of a run: the ADC, and each DAC channel that is on while "ЦАП" is on.
uint32_t StreamMaskOf(const MeasureSetup& setup);

// The acquisition run's set-up: the programmed table, the rates the device reported for it, the
// requested DAC rate and the working ADC pairs; a channel without signal does not end the run.
AcquisitionSetup MakeAcquisitionSetup(const MeasureSetup& setup, const ChannelTable& table, double adcFreq,
                                      double frameFreq, const std::array<CoefPair, 6>& adcCoefs);

}  // namespace z210::measure
