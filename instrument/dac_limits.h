// The generator panel's limits on what a DAC channel plays, as numbers: a value that Enter in the
// panel would change is out of limits. The values typed on the command line, those a settings
// file gives and those an SCPI command sets are held to them.
#pragma once

#include <optional>
#include <string>

#include "dac/core/dac_snapshot.h"

namespace z210 {

// What of the values the signal type plays is out of limits, as one phrase with the value and
// the limits printed short ("уровень 7 В вне пределов -5..5 В"); nothing when all hold. The
// constant level and the offset: -5..5 V. The sine frequency: 0 or 0.001..400 kHz. The sine
// amplitude: 0..3.536 V (5/sqrt(2) V as the panel holds it) above 0.001 kHz, else -5..5 V.
std::optional<std::string> DacLimitProblem(const DacChannelValues& values);

// The value a panel holds of a number: to 0.001 (V or kHz).
double PanelValue(double value);

enum class DacValue { Level, Offset, Amplitude, FrequencyKhz };

// The channel with `value` entered as its panel takes it (to 0.001), or nothing when Enter in the
// panel would change it or a value it keeps: a level or an offset beyond -5..5 V; a sine
// amplitude beyond its limit at the channel's frequency; a frequency the panel would move, or
// that would change the channel's amplitude. Level is the constant level; Amplitude the sine's.
std::optional<DacChannelValues> EnterDacValue(DacChannelValues channel, DacValue which, double value);

}  // namespace z210
