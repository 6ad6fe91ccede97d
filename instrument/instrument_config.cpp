#include "measure_setup.h"

#include "z210api.h"

namespace z210::measure {

ChannelTable ChannelTableOf(const MeasureSetup& setup, uint32_t averaging) {
    return BuildChannelTable({setup.connectionMode, setup.allChannels, setup.checked, setup.ranges, averaging});
}

uint32_t StreamMaskOf(const MeasureSetup& setup) {
    uint32_t mask = Z210_STREAM_ADC;
    if (setup.dacEnabled && setup.dac[0].enabled) mask |= Z210_STREAM_DAC1;
    if (setup.dacEnabled && setup.dac[1].enabled) mask |= Z210_STREAM_DAC2;
    return mask;
}

AcquisitionSetup MakeAcquisitionSetup(const MeasureSetup& setup, const ChannelTable& table, double adcFreq,
                                      double frameFreq, const std::array<CoefPair, 6>& adcCoefs) {
    AcquisitionSetup acquisition;
    acquisition.streamMask = StreamMaskOf(setup);
    acquisition.setDacRate = setup.dacEnabled;
    for (const LogicalChannel& entry : table.entries)
        acquisition.channelTable.push_back(
            {entry.logical, entry.physical, entry.modeCode, entry.rangeCode, entry.averaging});
    acquisition.lChannelOfChannel = table.LChannelOfChannel;
    for (size_t k = 0; k < kAdcChannelCount; ++k) {
        acquisition.parType[k] = setup.types[k];
        acquisition.rangeIndex[k] = setup.ranges[k];
    }
    acquisition.adcFreq = adcFreq;
    acquisition.frameFreq = frameFreq;
    acquisition.dacFreq = setup.dacRateKhz * 1000.0;
    acquisition.acquisitionTime = setup.acquisitionTime;
    acquisition.method = setup.method;
    acquisition.amplitudeType = setup.amplitudeType;
    acquisition.adcCoefs = adcCoefs;
    // A channel without signal is a status of its line here, not the end of the run.
    acquisition.noSignalEndsRun = false;
    return acquisition;
}

}  // namespace z210::measure
