// The instrument's whole set-up as numbers and enums: the multimeter and the generator as a
// program holds them, whatever shows or changes them (the window's pages, Z210_Measure's options,
// Z210_Scpi's commands). The rules of the two pages on numbers live here, and so do the only
// builders of a run's set-up: the acquisition's and the generator's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "adc/rules/channel_table.h"
#include "adc/run/acquisition_setup.h"
#include "calibration_table.h"
#include "dac/core/dac_snapshot.h"
#include "settings/measurement_kinds.h"
#include "z210api.h"

namespace z210 {

inline constexpr size_t kRangeCount = 6;

// Decimal places of the shown values per range index, as the window shows them.
struct DisplayPrecision {
    std::array<uint16_t, kRangeCount> dc{}, ac{}, frequency{};
};

struct InstrumentConfig {
    // The multimeter.
    bool adcEnabled = true;                          // "АЦП": the run measures
    int connectionMode = 0;                          // 0 common ground, 1 differential
    GroupCheck allChannels = GroupCheck::Unchecked;  // "Все каналы"
    PanelChecks checked{};                           // per input: measured
    PanelIndices ranges{};                           // per input: range index 0..5
    PanelIndices types{};                            // per input: 0 DC, 1 AC, 2 AC+DC
    uint32_t averaging = 1;                          // averaging factor 1..128
    double adcRateKhz = 500.0;                       // requested ADC conversion rate
    // The rate was entered as the window's rate field takes an entry: an averaging factor that
    // would keep the rate from being reached gives way to it.
    bool rateEntered = false;
    ComputationMethod method = ComputationMethod::Sum;
    AmplitudeType amplitudeType = AmplitudeType::Rms;
    double acquisitionTime = 1.0;  // s
    DisplayPrecision precision;

    // The generator.
    bool dacEnabled = false;  // "ЦАП"
    double dacRateKhz = 1000.0;
    std::array<DacChannelValues, 2> dac{};

    // The device to open when nothing else names one (the serial a settings file keeps).
    std::string serial;
};

// The differential-channel rule: whether input k shows checked after a load, given its saved
// check box and "Все каналы". In differential mode only inputs 1..16 exist, and with "Все
// каналы" all of them are checked.
bool LoadedChannelChecked(int connectionMode, bool allChannels, bool checked, size_t k);

// The logical channel table the set-up asks for, every entry with the averaging factor given.
ChannelTable ChannelTableOf(const InstrumentConfig& config, uint32_t averaging);

// Whether the DAC channel plays in a run: "ЦАП" on and the channel on.
bool DacChannelPlays(const InstrumentConfig& config, size_t channel);

// The streams of a run: the ADC with "АЦП", and each DAC channel that plays.
uint32_t StreamMaskOf(const InstrumentConfig& config);

// The rates of a run as the device was programmed with them, Hz.
struct RunRates {
    double adcFreq = 0.0;
    double frameFreq = 0.0;
    double dacFreq = 0.0;  // the DAC output rate the run sets with "ЦАП"
};

// What a channel without signal (spectrum method) does to a run: the window shows its dialog and
// stops; the console programs give the reading a status and go on.
enum class NoSignalRule { EndsRun, IsStatus };

// The acquisition run's set-up: the programmed table, the rates, the working ADC pairs.
AcquisitionSetup ToAcquisitionSetup(const InstrumentConfig& config, const ChannelTable& table, const RunRates& rates,
                                    const std::array<CoefPair, 6>& adcCoefs, NoSignalRule noSignal);

// The generator's set-up of a run on device h: what the output core plays.
DacRunSnapshot ToGeneratorSetup(const InstrumentConfig& config, Z210_HANDLE h, bool deviceHasDac, double dacFreqHz,
                                const std::array<CoefPair, 2>& dacCodeCoef);

}  // namespace z210
