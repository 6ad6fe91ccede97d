/*
 * Builds the generator part of a set-up to play: channels that are off but may still hold a level
 * are switched on as a constant 0 V, and after a run the channels that were on are the live ones.
 */
#include "scpi/device/dac_channels.h"

namespace z210::scpi {

namespace {

}  // namespace

InstrumentConfig WithDacToPlay(InstrumentConfig setup, const LiveChannels& live) {
    bool plays = false;
    for (size_t c = 0; c < setup.dac.size(); ++c) {
        DacChannelValues& channel = setup.dac[c];
        if (!DacChannelPlays(setup, c)) {
            channel.enabled = live[c];
            channel.signalType = kConstantSignal;
            channel.constLevel = 0.0;
        }
        // The DAC as a whole stays on if any channel, real or zeroing, plays; with no live and no
        // enabled channel it is off.
        plays = plays || channel.enabled;
    }
    setup.dacEnabled = plays;
    return setup;
}

LiveChannels LiveAfter(const InstrumentConfig& setup) { return {DacChannelPlays(setup, 0), DacChannelPlays(setup, 1)}; }

}  // namespace z210::scpi
