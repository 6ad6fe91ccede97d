// The real FFT against FFTW (real-to-complex, planned with FFTW_MEASURE outside the timing), the
// spectrum measurement of a channel and of a whole 32-channel record, and the sum method against
// one plain pass over the same samples and window.
//
// Run: build/bench/bench_fft   (the ratio of BM_OwnRealFft to BM_FftwR2c per length is the figure)
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <random>
#include <vector>

#include "adc/core/measurement.h"
#include "adc/core/real_fft.h"

namespace {

std::vector<double> Noise(size_t n) {
    std::mt19937_64 generator(42);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x) v = normal(generator);
    return x;
}

void FftLengths(benchmark::internal::Benchmark* b) {
    for (int log : {10, 14, 17, 20, 22}) b->Arg(1 << log);
}

void BM_OwnRealFft(benchmark::State& state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    z210::RealFft fft(n);
    const std::vector<double> x = Noise(n);
    std::vector<double> f(n);
    for (auto _ : state) {
        fft.Transform(x.data(), f.data());
        benchmark::DoNotOptimize(f.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OwnRealFft)->Apply(FftLengths)->Unit(benchmark::kMicrosecond);

void BM_FftwR2c(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    double* in = fftw_alloc_real(static_cast<size_t>(n));
    fftw_complex* out = fftw_alloc_complex(static_cast<size_t>(n / 2 + 1));
    const fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    const std::vector<double> x = Noise(static_cast<size_t>(n));
    std::copy(x.begin(), x.end(), in);
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}
BENCHMARK(BM_FftwR2c)->Apply(FftLengths)->Unit(benchmark::kMicrosecond);

constexpr uint32_t kRecordSamples = 131072;
constexpr int kRecordChannels = 32;
// 32 channels x 131072 samples at 2 MHz aggregate (62.5 kHz per channel).
constexpr double kRecordSeconds = kRecordChannels * double{kRecordSamples} / 2e6;

// The run's window, analyser and buffers for records of kRecordSamples.
struct SpectrumRun {
    SpectrumRun() : analyzer(kRecordSamples, nullptr), window(kRecordSamples), x(kRecordSamples), spectrum(kRecordSamples) {
        analyzer.MakeWindow(window.data(), z210::kMeasurementWindowType);
        power = z210::WindowPower(analyzer.Window());
        for (uint32_t t = 0; t < kRecordSamples; ++t) samples.push_back(0.3 + std::sin(2 * M_PI * 1234.5 * t / 62500.0));
    }
    void MeasureChannel() {
        x = samples;  // the record's samples are copied per channel from the record
        z210::ChannelValues values;
        z210::MeasureBySpectrum(x.data(), window.data(), spectrum.data(), analyzer, z210::kParameterAc, power, 62500.0,
                                z210::AmplitudeType::Rms, {}, values);
        benchmark::DoNotOptimize(values);
    }
    z210::TSpectrumAnalyzer analyzer;
    std::vector<double> window, x, spectrum, samples;
    double power = 0;
};

void BM_ChannelSpectrum(benchmark::State& state) {
    SpectrumRun run;
    for (auto _ : state) run.MeasureChannel();
    // 32 such channels as a share of the record's duration.
    state.counters["share_of_record_32ch"] = benchmark::Counter(
        kRecordSeconds / kRecordChannels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChannelSpectrum)->Unit(benchmark::kMicrosecond);

// The whole record: every channel measured. share_of_record = measurement time / the record's
// duration, a plain fraction (the library prints inverted rates with a time suffix: 9.98ms = 1.0 %).
void BM_Record32Fft(benchmark::State& state) {
    SpectrumRun run;
    for (auto _ : state)
        for (int channel = 0; channel < kRecordChannels; ++channel) run.MeasureChannel();
    state.counters["share_of_record"] = benchmark::Counter(
        kRecordSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Record32Fft)->Unit(benchmark::kMillisecond);

constexpr uint32_t kSumSamples = 1u << 20;

void BM_SumMethod(benchmark::State& state) {
    const std::vector<double> x = Noise(kSumSamples);
    std::vector<double> w(kSumSamples);
    z210::WindowCoefficients record;
    z210::MakeWindow(z210::kMeasurementWindowType, record, w.data(), kSumSamples, nullptr);
    const double sum = z210::WindowSum(record, kSumSamples);
    for (auto _ : state) {
        z210::ChannelValues values;
        z210::MeasureBySums(x.data(), w.data(), kSumSamples, z210::kParameterAcDc, sum, z210::AmplitudeType::Rms, {},
                            values);
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(state.iterations() * 2 * int64_t{kSumSamples} * 8);
}
BENCHMARK(BM_SumMethod)->Unit(benchmark::kMicrosecond);

// The yardstick of the sum method: one plain pass over the same samples and window (sum of x w).
void BM_StreamingPass(benchmark::State& state) {
    const std::vector<double> x = Noise(kSumSamples);
    const std::vector<double> w = Noise(kSumSamples);
    for (auto _ : state) {
        double lanes[8] = {};
        for (uint32_t i = 0; i < kSumSamples; i += 8)
            for (uint32_t lane = 0; lane < 8; ++lane) lanes[lane] += x[i + lane] * w[i + lane];
        benchmark::DoNotOptimize(lanes);
    }
    state.SetBytesProcessed(state.iterations() * 2 * int64_t{kSumSamples} * 8);
}
BENCHMARK(BM_StreamingPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
