// The generator panel's limits on what a DAC channel plays, as numbers: a value that Enter in the
// panel would change is out of limits. Both the values typed on the command line and those a
// settings file gives are held to them.
#pragma once

#include <optional>
#include <string>

#include "dac/core/dac_snapshot.h"

namespace z210::measure {

struct DacValues {
    int signalType = kConstantSignal;
    double constLevel = 0.0;    // V
    double amplitude = 0.0;     // V, as entered
    double frequencyKhz = 0.0;  // as the panel holds it: to 0.001 kHz
    double offset = 0.0;        // V
};

// What of the values the signal type plays is out of limits, as one phrase with the value and
// the limits printed short ("уровень 7 В вне пределов -5..5 В"); nothing when all hold. The
// constant level and the offset: -5..5 V. The sine frequency: 0 or 0.001..400 kHz. The sine
// amplitude: 0..3.536 V (5/sqrt(2) V as the panel holds it) above 0.001 kHz, else -5..5 V.
std::optional<std::string> DacLimitProblem(const DacValues& values);

// The numbers of a panel's texts; nothing when a text the signal type plays is no number.
std::optional<DacValues> DacValuesOf(const DacChannelTexts& texts);

}  // namespace z210::measure
