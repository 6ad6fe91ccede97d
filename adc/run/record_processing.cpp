#include "adc/run/record_processing.h"

#include "adc/run/channel_split.h"
#include "z210_ranges.h"

namespace z210 {

namespace {

// The spectrum of the channel just transformed (the transform's output in the buffers): its
// magnitudes with the peak the spectrum method finds in them and its band, or, when the display
// only keeps it, a copy of the transform and nothing computed.
void TakeSpectrum(const RecordShape& shape, const RunBuffers& buffers, SpectrumSnapshot& spectrum) {
    const TSpectrumAnalyzer& analyzer = *buffers.analyzer;
    const double* transform = buffers.fftAdcDataPerChannel.get();
    spectrum.binHz = shape.frameFreq / analyzer.Length();
    spectrum.windowGain = analyzer.Window().c[0];
    spectrum.windowPower = buffers.windowPower;
    spectrum.halfWidth = analyzer.HalfWidth();
    if (spectrum.keepOnly) {
        spectrum.transform.assign(transform, transform + analyzer.Length());
        spectrum.magnitudes.clear();
        return;
    }
    spectrum.transform.clear();
    FillSpectrum(transform, analyzer.Length(), analyzer.HalfWidth(), spectrum);
}

bool MeasuredType(int parameterType) { return parameterType >= kParameterDc && parameterType <= kParameterAcDc; }

}  // namespace

MeasureOutcome MeasureRecord(const AcquisitionSetup& setup, const RecordShape& shape, RunBuffers& buffers,
                             const ChannelSelection& selected, const StopFlags& stop, RecordValues& values,
                             SpectrumSnapshot* snapshot) {
    values.fill(ChannelReading{});
    if (snapshot) {
        snapshot->valid = false;
        snapshot->transform.clear();
    }
    const uint32_t n = shape.samplesPerChannel;
    const uint32_t l = shape.lChannelCount;
    // The spectrum method's window is applied as the channels are taken out of the record; the
    // split keeps each channel's peak as recorded for the full-scale check.
    const bool spectrum = TransformsRecord(setup.method);
    const bool fit = setup.method == ComputationMethod::Fit;
    // Without a finished window there is nothing the uncertainties could be read against.
    const QualityInputs* quality = buffers.quality.moments.squares > 0 ? &buffers.quality : nullptr;
    ChannelSplit split(buffers.adcData.get(), n, l, buffers.adcDataPerChannel.get(),
                       spectrum && !fit ? buffers.window.get() : nullptr);
    for (size_t i = 0; i < kAdcChannelCount; ++i) {
        const int lChannel = setup.lChannelOfChannel[i];
        if (selected[i].load() && lChannel >= 0 && static_cast<uint32_t>(lChannel) < l) {
            double* samples = split.Samples(static_cast<uint32_t>(lChannel));
            ChannelReading& reading = values[i];
            const size_t entry = static_cast<size_t>(lChannel);
            const size_t range =
                entry < setup.channelTable.size() ? setup.channelTable[entry].rangeCode : kRangeVolts.size();
            reading.overRange = range < kRangeVolts.size() &&
                                split.Peak(static_cast<uint32_t>(lChannel)) >= kRangeVolts[range] * kFullScaleShare;
            const MeasureOutcome outcome =
                fit && quality
                    ? MeasureByFit(samples, buffers.windowedChannel.get(), buffers.window.get(),
                                   buffers.fftAdcDataPerChannel.get(), *buffers.analyzer, setup.parType[i],
                                   buffers.windowPower, shape.frameFreq, setup.amplitudeType, stop, reading, *quality)
                : spectrum ? MeasureWindowedSpectrum(samples, buffers.fftAdcDataPerChannel.get(), *buffers.analyzer,
                                                     setup.parType[i], buffers.windowPower, shape.frameFreq,
                                                     setup.amplitudeType, stop, reading, quality)
                           : MeasureBySums(samples, buffers.window.get(), n, setup.parType[i], buffers.windowSum,
                                           setup.amplitudeType, stop, reading, quality);
            if (snapshot && snapshot->channel == static_cast<int>(i) && spectrum && MeasuredType(setup.parType[i]) &&
                outcome != MeasureOutcome::Stopped)
                TakeSpectrum(shape, buffers, *snapshot);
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
