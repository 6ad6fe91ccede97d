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

namespace z210::scpi {

inline constexpr int kChannelCount = 32;

enum class Function { DcVoltage, AcVoltage, AcDcVoltage, Frequency };

struct InstrumentState {
    InstrumentConfig setup;  // its channel check boxes follow the scan list
    std::vector<int> scan;        // 0-based channels, in scan order
    std::array<Function, kChannelCount> functions{};
    uint64_t triggerCount = 1;  // records per INITiate; 0: INFinity
    std::array<bool, 2> outputs{};
    ReadingFormat format;  // how readings are answered
};

// The state a set-up gives (at the start, and with *RST): the scan list holds the checked channels
// of the connection mode in ascending order, the functions follow the parameter types (a type
// outside the list is DC), one record per INITiate, both outputs off, and a generator channel
// without a signal type plays DC.
InstrumentState StateOf(const InstrumentConfig& setup);

// The set-up a measurement and the outputs take: the scan's channels checked, the types of the
// functions, each generator channel on as its output, "ЦАП" on when an output is.
InstrumentConfig SetupOf(const InstrumentState& state);

// What the generator plays: nothing when both outputs are off; otherwise the outputs, the texts of
// the channels that are on, the amplitude type and the DAC rate. Two states that play the same
// compare equal.
struct DacPlan {
    std::array<bool, 2> outputs{};
    std::array<DacChannelValues, 2> channels{};
    AmplitudeType amplitudeType = AmplitudeType::Rms;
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
