// What the output of a run takes from the window at its start: a copy made on the GUI thread, so
// the output thread never reads a control.
#pragma once

#include <array>
#include <optional>

#include "calibration_table.h"
#include "dac/core/dac_synthesis.h"
#include "settings/measurement_kinds.h"
#include "z210api.h"

namespace z210 {

// What one DAC channel is set to play, as numbers. A value a panel could not read as a number is
// NaN: a run of a channel holding one fails.
struct DacChannelValues {
    bool enabled = false;              // the channel is on
    int signalType = kConstantSignal;  // item index of the signal-type box (-1: none)
    double constLevel = 0.0;           // V
    double amplitude = 0.0;            // sine amplitude as entered, V: RMS when the amplitude type is Rms
    double frequencyKhz = 0.0;         // sine frequency
    double offset = 0.0;               // sine offset, V
    bool operator==(const DacChannelValues&) const = default;
};

struct DacRunSnapshot {
    Z210_HANDLE device = nullptr;
    bool deviceHasDac = false;  // bit Z210_DEVINFO_HAS_DAC of the description
    bool dacChecked = false;    // the window's "ЦАП" check box
    double dacFreqHz = 0.0;     // the output rate the device accepted
    AmplitudeType amplitudeType = AmplitudeType::Rms;
    std::array<CoefPair, 2> dacCodeCoef{};  // the working table's DAC pairs
    std::array<DacChannelValues, 2> channels{};
};

// The set-up of a run: the rate, and the values of the channels that take part ("ЦАП" checked
// and the channel checked); an entered sine amplitude counts as RMS when the amplitude type is
// Rms. A channel that takes no part keeps its defaults. Nothing when a value of a taking-part
// channel is no number.
std::optional<DacSetup> ReadDacSetup(const DacRunSnapshot& snapshot);

}  // namespace z210
