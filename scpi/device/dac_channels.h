// What the DAC plays in a run of the server: the outputs that are on, and 0 V on an output that is
// off but may still hold a level it played before (an output holds its last value when its stream
// stops, so switching it off means playing 0 V on it once).
#pragma once

#include <array>

#include "instrument/instrument_config.h"

namespace z210::scpi {

// Per DAC channel: it may hold a level other than 0 V.
using LiveChannels = std::array<bool, 2>;

// The set-up with its generator part to play: each channel that is on as it is; each channel
// that is off but live as a constant 0 V; "ЦАП" on when any channel plays.
InstrumentConfig WithDacToPlay(InstrumentConfig setup, const LiveChannels& live);

// The channels left live once a run of the set-up has played: those that are on.
LiveChannels LiveAfter(const InstrumentConfig& setup);

}  // namespace z210::scpi
