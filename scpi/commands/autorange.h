// Autorange: a first record of the channels that autorange, at 10 V and with both their DC and AC
// values, picks for each the smallest range its peak fits with headroom, so that the record that
// follows has no overload.
#pragma once

#include "instrument/instrument_config.h"
#include "instrument/reading.h"
#include "scpi/commands/instrument_state.h"

namespace z210::scpi {

// The share of a range's full scale the peak may take: the rest is left for noise and for a
// waveform whose crest is above a sine's.
inline constexpr double kAutorangeHeadroom = 0.9;

// Whether any channel of the scan list autoranges.
bool Autoranges(const InstrumentState& state);

// The set-up of the first record: the measurement's, with the autoranging channels at 10 V
// measuring AC+DC.
InstrumentConfig RangingSetup(const InstrumentState& state);

// The range index (0: 10 V .. 5: 0.2 V) the first record's reading of a channel picks: the smallest
// range of which kAutorangeHeadroom holds |DC| plus the AC value's peak (its value times sqrt(2)
// when AC values are RMS); 10 V for an over-range reading.
int AutorangeIndex(const Reading& reading, AmplitudeType acType);

}  // namespace z210::scpi
