// What the output of a run takes from the window at its start: a copy made on the GUI thread, so
// the output thread never reads a control.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "calibration_table.h"
#include "dac/core/dac_synthesis.h"
#include "settings/measurement_kinds.h"
#include "z210api.h"

namespace z210 {

// One generator panel as the user left it.
struct DacChannelTexts {
    bool enabled = false;  // the channel check box
    int signalType = kConstantSignal;  // item index of the signal-type box (-1: none)
    std::string constLevel;  // the constant level edit, V
    std::string amplitude;   // the sine amplitude edit, V
    std::string frequency;   // the sine frequency edit, kHz
    std::string offset;      // the sine offset edit, V
};

struct DacRunSnapshot {
    Z210_HANDLE device = nullptr;
    bool deviceHasDac = false;  // bit Z210_DEVINFO_HAS_DAC of the description
    bool dacChecked = false;    // the window's "ЦАП" check box
    double dacFreqHz = 0.0;     // the output rate the device accepted
    AmplitudeType amplitudeType = AmplitudeType::Rms;
    std::array<CoefPair, 2> dacCodeCoef{};  // the working table's DAC pairs
    std::array<DacChannelTexts, 2> channels{};
};

// The set-up of a run: the rate, and the numbers of the channels that take part ("ЦАП" checked
// and the channel checked); an entered sine amplitude counts as RMS when the amplitude type is
// Rms. A channel that takes no part keeps its defaults and its texts are not read. Nothing when a
// text of a taking-part channel is no number.
std::optional<DacSetup> ReadDacSetup(const DacRunSnapshot& snapshot);

}  // namespace z210
