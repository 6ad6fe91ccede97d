#include "adc/run/record_processing.h"

#include "adc/run/channel_split.h"

namespace z210 {

namespace {

// The analyser's magnitudes of the channel just measured, with the peak and band the measurement
// found in them.
void TakeSpectrum(const RecordShape& shape, const RunBuffers& buffers, SpectrumSnapshot& spectrum) {
    const TSpectrumAnalyzer& analyzer = *buffers.analyzer;
    const uint32_t half = analyzer.Length() / 2;
    const double* magnitudes = buffers.fftAdcDataPerChannel.get();
    spectrum.magnitudes.assign(magnitudes, magnitudes + half);
    spectrum.binHz = shape.frameFreq / analyzer.Length();
    spectrum.windowGain = analyzer.Window().c[0];
    spectrum.peak = analyzer.FindPeak(magnitudes, kPeakFloor);
    const BinBand band = spectrum.peak < 0 ? BinBand{} : PeakBand(spectrum.peak, analyzer.HalfWidth(), half);
    spectrum.bandFirst = static_cast<uint32_t>(band.first);
    spectrum.bandLast = static_cast<uint32_t>(band.last < band.first ? band.first - 1 : band.last);
    spectrum.valid = true;
}

}  // namespace

MeasureOutcome MeasureRecord(const AcquisitionSetup& setup, const RecordShape& shape, RunBuffers& buffers,
                             const ChannelSelection& selected, const StopFlags& stop, RecordValues& values,
                             SpectrumSnapshot* spectrum) {
    values.fill(ChannelValues{});
    if (spectrum) spectrum->valid = false;
    const uint32_t n = shape.samplesPerChannel;
    const uint32_t l = shape.lChannelCount;
    ChannelSplit split(buffers.adcData.get(), n, l, buffers.adcDataPerChannel.get());
    for (size_t i = 0; i < kAdcChannelCount; ++i) {
        const int lChannel = setup.lChannelOfChannel[i];
        if (selected[i].load() && lChannel >= 0 && static_cast<uint32_t>(lChannel) < l) {
            double* samples = split.Samples(static_cast<uint32_t>(lChannel));
            const bool byFft = setup.method == ComputationMethod::Fft;
            const MeasureOutcome outcome =
                byFft ? MeasureBySpectrum(samples, buffers.window.get(), buffers.fftAdcDataPerChannel.get(),
                                          *buffers.analyzer, setup.parType[i], buffers.windowPower, shape.frameFreq,
                                          setup.amplitudeType, stop, values[i])
                      : MeasureBySums(samples, buffers.window.get(), n, setup.parType[i], buffers.windowSum,
                                      setup.amplitudeType, stop, values[i]);
            const bool transformed = setup.parType[i] >= kParameterDc && setup.parType[i] <= kParameterAcDc &&
                                     outcome != MeasureOutcome::Stopped;
            if (byFft && transformed && spectrum && spectrum->channel == static_cast<int>(i))
                TakeSpectrum(shape, buffers, *spectrum);
            if (outcome == MeasureOutcome::NoSignal) return outcome;
        }
        if (stop.Raised()) return MeasureOutcome::Stopped;
    }
    return MeasureOutcome::Done;
}

}  // namespace z210
