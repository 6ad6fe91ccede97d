#include "adc/run/record_processing.h"

#include "adc/run/channel_split.h"

namespace z210 {

MeasureOutcome MeasureRecord(const AcquisitionSetup& setup, const RecordShape& shape, RunBuffers& buffers,
                             const ChannelSelection& selected, const StopFlags& stop, RecordValues& values) {
    values.fill(ChannelValues{});
    const uint32_t n = shape.samplesPerChannel;
    const uint32_t l = shape.lChannelCount;
    ChannelSplit split(buffers.adcData.get(), n, l, buffers.adcDataPerChannel.get());
    for (size_t i = 0; i < kAdcChannelCount; ++i) {
        const int lChannel = setup.lChannelOfChannel[i];
        if (selected[i].load() && lChannel >= 0 && static_cast<uint32_t>(lChannel) < l) {
            double* samples = split.Samples(static_cast<uint32_t>(lChannel));
            const MeasureOutcome outcome =
                setup.method == ComputationMethod::Fft
                    ? MeasureBySpectrum(samples, buffers.window.get(), buffers.fftAdcDataPerChannel.get(),
                                        *buffers.analyzer, setup.parType[i], buffers.windowPower, shape.frameFreq,
                                        setup.amplitudeType, stop, values[i])
                    : MeasureBySums(samples, buffers.window.get(), n, setup.parType[i], buffers.windowSum,
                                    setup.amplitudeType, stop, values[i]);
            if (outcome == MeasureOutcome::NoSignal) return outcome;
        }
        if (stop.Raised()) return MeasureOutcome::Stopped;
    }
    return MeasureOutcome::Done;
}

}  // namespace z210
