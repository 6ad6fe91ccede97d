/*
 * Lays the command-line options over a configuration from the defaults or a settings file, giving
 * the set-up to measure or the first option error. The connection mode is applied first because it
 * fixes how many channels are active, and every option naming a channel is checked against that
 * count. Range and type values apply in command-line order. A set-up whose channel table ends up
 * empty is refused.
 */
#include "setup_overrides.h"

#include <string>

#include "adc/run/acquisition_texts.h"
#include "decimal_text.h"

namespace z210::measure {

namespace {

void Apply(PanelIndices& values, const std::vector<ChannelValue>& given) {
    for (const ChannelValue& v : given) {
        // Values apply in order: an all-channel value followed by one for channel 0 leaves channel
        // 0 with its own value; in the reverse order the all-channel value wins.
        if (v.channel == kEveryChannel)
            values.fill(v.value);
        else
            values[static_cast<size_t>(v.channel)] = v.value;
    }
}

// The first channel named by the option that the connection mode does not have.
std::optional<int> ChannelOutside(const std::vector<ChannelValue>& given, int active) {
    // Returns the first channel at or above the active count; channels are 0-based.
    for (const ChannelValue& v : given)
        if (v.channel >= active) return v.channel;
    return std::nullopt;
}

std::string OutsideText(const char* option, int channel, int active) {
    // The channel is printed from 1, and the mode is named "se" when the active count equals
    // kAdcPanelCount, else "diff".
    return std::string(option) + ": канала " + std::to_string(channel + 1) + " нет в режиме " +
           (active == kAdcPanelCount ? "se" : "diff") + " (каналы 1.." + std::to_string(active) + ")";
}

// The option's values over the channel's: a value the option gives replaces the channel's.
void ApplyDac(DacChannelValues& channel, const DacOption& option) {
    // Naming the option switches the channel on and sets its signal type even when it gives no
    // values.
    channel.enabled = true;
    channel.signalType = option.signalType;
    for (auto [value, given] : {std::pair{&channel.constLevel, &option.constLevel}, std::pair{&channel.amplitude, &option.amplitude},
                                std::pair{&channel.frequencyKhz, &option.frequency}, std::pair{&channel.offset, &option.offset}})
        if (!given->empty()) *value = FieldNumber(*given).value_or(*value);
}

}  // namespace

std::variant<InstrumentConfig, OptionError> ApplyOptions(InstrumentConfig setup, const Options& options) {
    if (options.connectionMode) setup.connectionMode = *options.connectionMode;
    const int active = ActivePanelCount(setup.connectionMode);
    if (options.channels) {
        // --channels replaces the checked set entirely rather than adding to it.
        setup.checked = {};
        for (const int channel : *options.channels) {
            if (channel >= active) return OptionError{OutsideText("--channels", channel, active)};
            setup.checked[static_cast<size_t>(channel)] = true;
        }
        // allChannels is recomputed from the new set so the group check matches it.
        setup.allChannels = GroupCheckOf(setup.checked, setup.connectionMode);
    }
    // Both lists are checked before either is applied, so every index Apply writes lies below the
    // active count.
    if (const std::optional<int> channel = ChannelOutside(options.ranges, active))
        return OptionError{OutsideText("--range", *channel, active)};
    if (const std::optional<int> channel = ChannelOutside(options.types, active))
        return OptionError{OutsideText("--type", *channel, active)};
    Apply(setup.ranges, options.ranges);
    Apply(setup.types, options.types);
    if (options.method) setup.method = *options.method;
    if (options.amplitudeType) setup.amplitudeType = *options.amplitudeType;
    if (options.acquisitionTime) setup.acquisitionTime = *options.acquisitionTime;
    if (options.adcRateKhz) {
        setup.adcRateKhz = *options.adcRateKhz;
        // The rate counts as entered only when --averaging is not given alongside it; with
        // --averaging, rateEntered is set to false.
        setup.rateEntered = !options.averaging;
    }
    if (options.averaging) setup.averaging = *options.averaging;
    for (size_t c = 0; c < options.dac.size(); ++c) {
        if (!options.dac[c]) continue;
        ApplyDac(setup.dac[c], *options.dac[c]);
        // Any --dac1 or --dac2 switches the generator on as a whole.
        setup.dacEnabled = true;
    }
    if (options.dacRateKhz) setup.dacRateKhz = *options.dacRateKhz;
    // The channel table is built with the final averaging; an empty table means no channel is
    // selected.
    if (ChannelTableOf(setup, setup.averaging).entries.empty()) return OptionError{kNoChannelSelectedText};
    return setup;
}

}  // namespace z210::measure
