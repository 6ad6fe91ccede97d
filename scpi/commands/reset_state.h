// The state *RST gives, and the DEFault of each setting *RST sets: one table, so that a DEF
// parameter and *RST never disagree. The multimeter measures DC on all 32 single-ended inputs in
// the 10 V range with a sub-second record; the generator channels are at 0 V DC with their
// outputs off. What the table does not name (the DAC rate, the display precision) is that of a
// fresh Z210_Metr.ini.
#pragma once

#include <cstdint>

#include "scpi/commands/instrument_state.h"
#include "scpi/commands/range_value.h"

namespace z210::scpi {

inline constexpr int kResetConnectionMode = 0;  // single-ended: 32 inputs
inline constexpr int kResetRangeIndex = kDefaultRangeIndex;  // 10 V
inline constexpr double kResetSampleRateHz = 500e3;
inline constexpr uint32_t kResetAveraging = 1;
inline constexpr double kResetApertureSeconds = 0.1;
inline constexpr double kResetSourceLevelVolts = 0.0;  // level, amplitude and offset
inline constexpr double kResetSourceFrequencyHz = 1e3;
inline constexpr double kResetTriggerTimerSeconds = 1.0;

// The *RST state over the set-up of a fresh settings file.
InstrumentState ResetState(const InstrumentConfig& fresh);

}  // namespace z210::scpi
