/*
 * Turns an InstrumentConfig into the parts a run needs: the channel table, the stream mask, and
 * the acquisition's and the generator's set-ups. StreamMaskOf decides each DAC bit through
 * DacChannelPlays, and ToAcquisitionSetup takes its mask from StreamMaskOf, so the mask and the
 * check agree. The caller builds the table with ChannelTableOf and passes it to ToAcquisitionSetup
 * together with the rates the device was programmed with.
 */
#include "instrument/instrument_config.h"

namespace z210 {

// In mode 0 the saved check stands as it is. In any other mode, only inputs below
// kDifferentialPanelCount can be checked, and then either allChannels or the saved check is
// enough. Example: k = kDifferentialPanelCount with allChannels true gives false.
bool LoadedChannelChecked(int connectionMode, bool allChannels, bool checked, size_t k) {
    if (connectionMode == 0) return checked;
    return k < static_cast<size_t>(kDifferentialPanelCount) && (allChannels || checked);
}

ChannelTable ChannelTableOf(const InstrumentConfig& config, uint32_t averaging) {
    // The averaging argument is used for every entry; config.averaging is not read here.
    return BuildChannelTable({config.connectionMode, config.allChannels, config.checked, config.ranges, averaging});
}

bool DacChannelPlays(const InstrumentConfig& config, size_t channel) {
    // channel indexes config.dac without a bounds check, so it must be 0 or 1.
    return config.dacEnabled && config.dac[channel].enabled;
}

uint32_t StreamMaskOf(const InstrumentConfig& config) {
    // Example: adcEnabled, dacEnabled and only dac[1].enabled give ADC | DAC1's neighbour bit
    // DAC2. With dacEnabled false, no DAC bit is set whatever the channels say.
    uint32_t mask = config.adcEnabled ? Z210_STREAM_ADC : 0;
    if (DacChannelPlays(config, 0)) mask |= Z210_STREAM_DAC1;
    if (DacChannelPlays(config, 1)) mask |= Z210_STREAM_DAC2;
    return mask;
}

AcquisitionSetup ToAcquisitionSetup(const InstrumentConfig& config, const ChannelTable& table, const RunRates& rates,
                                    const std::array<CoefPair, 6>& adcCoefs, NoSignalRule noSignal) {
    AcquisitionSetup acquisition;
    acquisition.streamMask = StreamMaskOf(config);
    // This follows "ЦАП" alone, so a DAC rate is set even when neither channel plays and the mask
    // has no DAC bit.
    acquisition.setDacRate = config.dacEnabled;
    for (const LogicalChannel& entry : table.entries)
        acquisition.channelTable.push_back(
            {entry.logical, entry.physical, entry.modeCode, entry.rangeCode, entry.averaging});
    acquisition.lChannelOfChannel = table.LChannelOfChannel;
    // Types and ranges are copied for every input, measured or not; ReadingsOf later skips inputs
    // that have no logical channel.
    for (size_t k = 0; k < kAdcChannelCount; ++k) {
        acquisition.parType[k] = config.types[k];
        acquisition.rangeIndex[k] = config.ranges[k];
    }
    acquisition.adcFreq = rates.adcFreq;
    acquisition.frameFreq = rates.frameFreq;
    acquisition.dacFreq = rates.dacFreq;
    acquisition.acquisitionTime = config.acquisitionTime;
    acquisition.method = config.method;
    acquisition.amplitudeType = config.amplitudeType;
    acquisition.adcCoefs = adcCoefs;
    acquisition.noSignalEndsRun = noSignal == NoSignalRule::EndsRun;
    return acquisition;
}

DacRunSnapshot ToGeneratorSetup(const InstrumentConfig& config, Z210_HANDLE h, bool deviceHasDac, double dacFreqHz,
                                const std::array<CoefPair, 2>& dacCodeCoef) {
    // Braced initialisation fills DacRunSnapshot in its member order. The rate is the caller's
    // dacFreqHz, not config.dacRateKhz.
    return {h, deviceHasDac, config.dacEnabled, dacFreqHz, config.amplitudeType, dacCodeCoef, config.dac};
}

}  // namespace z210
