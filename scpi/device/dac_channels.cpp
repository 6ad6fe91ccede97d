#include "scpi/device/dac_channels.h"

namespace z210::scpi {

namespace {

constexpr const char* kZeroVolts = "0.000";

bool On(const measure::MeasureSetup& setup, size_t channel) { return setup.dacEnabled && setup.dac[channel].enabled; }

}  // namespace

measure::MeasureSetup WithDacToPlay(measure::MeasureSetup setup, const LiveChannels& live) {
    bool plays = false;
    for (size_t c = 0; c < setup.dac.size(); ++c) {
        DacChannelTexts& channel = setup.dac[c];
        if (!On(setup, c)) {
            channel.enabled = live[c];
            channel.signalType = kConstantSignal;
            channel.constLevel = kZeroVolts;
        }
        plays = plays || channel.enabled;
    }
    setup.dacEnabled = plays;
    return setup;
}

LiveChannels LiveAfter(const measure::MeasureSetup& setup) { return {On(setup, 0), On(setup, 1)}; }

}  // namespace z210::scpi
