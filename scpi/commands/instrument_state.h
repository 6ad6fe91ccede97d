// What the instrument is set to: the multimeter and the generator as an InstrumentConfig, with
// what SCPI adds: the scan list in its order, the function of each channel (frequency is AC by the
// spectrum method, reported as a frequency), the trigger count and the two outputs. Plain
// values; the measurement's set-up and the generator's plan are made from them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "instrument/instrument_config.h"
#include "instrument/reading.h"
#include "scpi/commands/reading_format.h"
#include "scpi/commands/source_unit.h"

namespace z210::scpi {

inline constexpr int kChannelCount = 32;

enum class Function { DcVoltage, AcVoltage, AcDcVoltage, Frequency };

// What starts each group of SAMPle:COUNt records of an INITiate: nothing (at once), *TRG, or a
// timer TRIGger:TIMer seconds after the one before.
enum class TriggerSource { Immediate, Bus, Timer };

// A channel's autorange: off (its range holds), on (a first record at 10 V picks the range at each
// INITiate), or once (as on at the next INITiate, then off).
enum class AutoRange { Off, On, Once };

struct InstrumentState {
    // Its channel check boxes follow the scan list; a generator channel's sine amplitude is held
    // as its peak, whatever the amplitude type says.
    InstrumentConfig setup;
    std::vector<int> scan;        // 0-based channels, in scan order
    std::array<Function, kChannelCount> functions{};
    std::array<AutoRange, kChannelCount> autoRange{};
    uint64_t triggerCount = 1;  // triggers per INITiate; 0: INFinity
    uint64_t sampleCount = 1;   // records per trigger
    TriggerSource triggerSource = TriggerSource::Immediate;
    double triggerTimer = 1.0;  // s between timer triggers
    std::array<bool, 2> outputs{};
    std::array<SourceUnit, 2> sourceUnits{SourceUnit::Vrms, SourceUnit::Vrms};  // SOURce{n}:VOLTage:UNIT
    ReadingFormat format;  // how readings are answered
};

// The state a set-up gives (at the start, and with *RST): the scan list holds the checked channels
// of the connection mode in ascending order, the functions follow the parameter types (a type
// outside the list is DC), one record per INITiate, both outputs off, and a generator channel
// without a signal type plays DC; sine amplitudes are taken in the set-up's amplitude type, which
// becomes the channels' unit (RMS: VRMS, else VPK).
InstrumentState StateOf(const InstrumentConfig& setup);

// The set-up a measurement and the outputs take: the scan's channels checked, the types of the
// functions, each generator channel on as its output, "ЦАП" on when an output is, the sine
// amplitudes in the set-up's amplitude type.
InstrumentConfig SetupOf(const InstrumentState& state);

// What the generator plays: nothing when both outputs are off; otherwise the outputs, the values
// of the channels that are on (sine amplitudes as peaks) and the DAC rate. Two states that play
// the same compare equal.
struct DacPlan {
    std::array<bool, 2> outputs{};
    std::array<DacChannelValues, 2> channels{};
    double dacRateKhz = 0.0;
    bool operator==(const DacPlan& other) const;
};
DacPlan DacPlanOf(const InstrumentState& state);

// How many inputs the scan list measures (a channel listed twice is measured once).
uint32_t ScanChannelCount(const InstrumentState& state);

// Whether the channel (0-based) exists in the state's connection mode.
bool ChannelActive(const InstrumentState& state, int channel);

// The readings of a record in scan order: per channel its DC, AC or frequency value, AC then DC for
// AC+DC; every value of an over-range channel is kOverloadValue, a value the record does not give
// (the AC value and the frequency of a channel without a tone, a channel it did not measure)
// kNotANumberValue; a DC value stays. Each carries its channel and the record's time.
std::vector<StoredReading> ReadingsOf(const Record& record, const std::vector<int>& scan,
                               const std::array<Function, kChannelCount>& functions);

// How many values a channel of this function gives.
size_t ValuesPerReading(Function function);

}  // namespace z210::scpi
