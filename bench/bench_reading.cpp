// What the readings' uncertainties and the sine fit cost per channel at N = 131072 (32 channels at
// 2 MHz aggregate: a record of 2.1 s): each method with and without its uncertainties, on one
// record of a sine in noise whose samples are copied per channel as the record's split does.
// share_of_record_32ch: 32 such channels over the record's duration, a plain fraction (printed as
// an inverted rate: 9.98ms = 1.0 %).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "adc/core/measurement.h"
#include "adc/core/sine_fit.h"

namespace {

constexpr uint32_t kSamples = 131072;
constexpr int kChannels = 32;
constexpr double kFrameHz = 62500.0;
constexpr double kRecordSeconds = kChannels * double{kSamples} / 2e6;

struct Channel {
    Channel() : analyzer(kSamples, nullptr), w(kSamples), x(kSamples), windowed(kSamples), spectrum(kSamples), samples(kSamples) {
        analyzer.MakeWindow(w.data(), z210::kMeasurementWindowType);
        power = z210::WindowPower(analyzer.Window());
        sum = z210::WindowSum(analyzer.Window(), kSamples);
        quality.window = z210::FindWindowType(z210::kMeasurementWindowType);
        quality.moments = z210::MomentsOf(analyzer.Window(), kSamples);
        blocks = std::make_unique<z210::BlockSpectrum>(*quality.window, w.data(), kSamples);
        std::mt19937_64 random(7);
        std::normal_distribution<double> noise(0.0, 1e-3);
        for (uint32_t t = 0; t < kSamples; ++t) samples[t] = 0.3 + std::sin(2 * M_PI * 1234.5 * t / kFrameHz) + noise(random);
    }
    z210::ChannelValues Measure(int method, bool withQuality) {
        x = samples;
        z210::ChannelValues values;
        z210::QualityInputs inputs = quality;
        if (method == 0) inputs.blocks = blocks.get();
        const z210::QualityInputs* q = withQuality ? &inputs : nullptr;
        switch (method) {
            case 0:
                z210::MeasureBySums(x.data(), w.data(), kSamples, z210::kParameterAcDc, sum, z210::AmplitudeType::Rms, {},
                                    values, q);
                break;
            case 1:
                z210::MeasureBySpectrum(x.data(), w.data(), spectrum.data(), analyzer, z210::kParameterAc, power, kFrameHz,
                                        z210::AmplitudeType::Rms, {}, values, q);
                break;
            default:
                z210::MeasureByFit(x.data(), windowed.data(), w.data(), spectrum.data(), analyzer, z210::kParameterAc,
                                   power, kFrameHz, z210::AmplitudeType::Rms, {}, values, inputs);
        }
        return values;
    }
    z210::TSpectrumAnalyzer analyzer;
    std::vector<double> w, x, windowed, spectrum, samples;
    std::unique_ptr<z210::BlockSpectrum> blocks;
    z210::QualityInputs quality;
    double power = 0, sum = 0;
};

// range(0): 0 sum, 1 spectrum, 2 fit; range(1): with the uncertainties.
void BM_ChannelReading(benchmark::State& state) {
    Channel channel;
    const int method = static_cast<int>(state.range(0));
    const bool quality = state.range(1) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(channel.Measure(method, quality));
    state.counters["share_of_record_32ch"] = benchmark::Counter(
        kRecordSeconds / kChannels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChannelReading)
    ->ArgNames({"method", "u"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);

// The fit alone, from the spectrum's frequency: its passes over the samples.
void BM_FitSine(benchmark::State& state) {
    Channel channel;
    const double omega = 2 * M_PI * 1234.5 / kFrameHz * (1 + 1e-5);
    for (auto _ : state) benchmark::DoNotOptimize(z210::FitSine(channel.samples.data(), kSamples, omega));
}
BENCHMARK(BM_FitSine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
