#include "adc/run/record_processing.h"

#include <cmath>

#include "adc/run/channel_split.h"
#include "z210_ranges.h"

namespace z210 {

bool HoldsFullScale(const double* samples, uint32_t n, double rangeVolts) {
    const double fullScale = rangeVolts * kFullScaleShare;
    for (uint32_t k = 0; k < n; ++k)
        if (std::fabs(samples[k]) >= fullScale) return true;
    return false;
}

MeasureOutcome MeasureRecord(const AcquisitionSetup& setup, const RecordShape& shape, RunBuffers& buffers,
                             const ChannelSelection& selected, const StopFlags& stop, RecordValues& values) {
    values.fill(ChannelReading{});
    const uint32_t n = shape.samplesPerChannel;
    const uint32_t l = shape.lChannelCount;
    ChannelSplit split(buffers.adcData.get(), n, l, buffers.adcDataPerChannel.get());
    for (size_t i = 0; i < kAdcChannelCount; ++i) {
        const int lChannel = setup.lChannelOfChannel[i];
        if (selected[i].load() && lChannel >= 0 && static_cast<uint32_t>(lChannel) < l) {
            double* samples = split.Samples(static_cast<uint32_t>(lChannel));
            ChannelReading& reading = values[i];
            // Looked at before the spectrum method windows the samples in place.
            const size_t entry = static_cast<size_t>(lChannel);
            const size_t range = entry < setup.channelTable.size() ? setup.channelTable[entry].rangeCode : kRangeVolts.size();
            reading.overRange = range < kRangeVolts.size() && HoldsFullScale(samples, n, kRangeVolts[range]);
            const MeasureOutcome outcome =
                setup.method == ComputationMethod::Fft
                    ? MeasureBySpectrum(samples, buffers.window.get(), buffers.fftAdcDataPerChannel.get(),
                                        *buffers.analyzer, setup.parType[i], buffers.windowPower, shape.frameFreq,
                                        setup.amplitudeType, stop, reading)
                    : MeasureBySums(samples, buffers.window.get(), n, setup.parType[i], buffers.windowSum,
                                    setup.amplitudeType, stop, reading);
            if (outcome == MeasureOutcome::NoSignal) {
                if (setup.noSignalEndsRun) return outcome;
                static_cast<ChannelValues&>(reading) = ChannelValues{};
                reading.noSignal = true;
            }
        }
        if (stop.Raised()) return MeasureOutcome::Stopped;
    }
    return MeasureOutcome::Done;
}

}  // namespace z210
