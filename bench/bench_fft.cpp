// The real FFT against FFTW (real-to-complex, planned with FFTW_MEASURE outside the timing), the
// spectrum measurement of a channel and of a whole 32-channel record, and the sum method against
// one plain pass over the same samples and window.
//
// BM_OwnOverFftw is the comparison: both transforms of one length in the same process, timed in
// alternating rounds by the thread's CPU time, and the ratio of their medians (own_over_fftw;
// below 1 is faster than FFTW). On a shared machine a burst of load then falls on both sides
// alike. BM_OwnRealFft and
// BM_FftwR2c time each side alone.
//
// Run: build/bench/bench_fft --benchmark_filter=OwnOverFftw   (three runs for the figure)
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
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

void EveryFftLength(benchmark::internal::Benchmark* b) {
    for (int log = 10; log <= 22; ++log) b->Arg(1 << log);
}

// FFTW's real-to-complex transform of n samples, planned with FFTW_MEASURE on its own buffers.
class FftwR2c {
public:
    explicit FftwR2c(const std::vector<double>& x)
        : n_(static_cast<int>(x.size())),
          in_(fftw_alloc_real(x.size())),
          out_(fftw_alloc_complex(x.size() / 2 + 1)),
          plan_(fftw_plan_dft_r2c_1d(n_, in_, out_, FFTW_MEASURE)) {
        std::copy(x.begin(), x.end(), in_);
    }
    ~FftwR2c() {
        fftw_destroy_plan(plan_);
        fftw_free(in_);
        fftw_free(out_);
    }
    FftwR2c(const FftwR2c&) = delete;
    FftwR2c& operator=(const FftwR2c&) = delete;

    void Execute() {
        fftw_execute(plan_);
        benchmark::DoNotOptimize(out_);
        benchmark::ClobberMemory();
    }

private:
    int n_;
    double* in_;
    fftw_complex* out_;
    fftw_plan plan_;
};

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The CPU time of this thread: what a batch costs, without the time other processes had the core.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Seconds per call of `call`, over a batch of `count` calls.
template <class Call>
double SecondsPerCall(Call&& call, int count) {
    const double start = ThreadSeconds();
    for (int i = 0; i < count; ++i) call();
    return (ThreadSeconds() - start) / count;
}

// Our transform and FFTW's on the same samples, in rounds of one batch each, the side that goes
// first alternating. A batch lasts about 2 ms (at least one transform), the rounds about a second.
void BM_OwnOverFftw(benchmark::State& state) {
    const auto n = static_cast<uint32_t>(state.range(0));
    const std::vector<double> x = Noise(n);
    std::vector<double> f(n);
    z210::RealFft own(n);
    FftwR2c fftw(x);
    const auto ownCall = [&] {
        own.Transform(x.data(), f.data());
        benchmark::DoNotOptimize(f.data());
        benchmark::ClobberMemory();
    };
    const auto fftwCall = [&] { fftw.Execute(); };
    const double warmUp = SecondsPerCall(ownCall, 3) + SecondsPerCall(fftwCall, 3);
    const int batch = std::max(1, static_cast<int>(2e-3 / warmUp));
    const int rounds = std::clamp(static_cast<int>(0.5 / (warmUp * batch)), 15, 201) | 1;
    std::vector<double> ownTimes, fftwTimes;
    for (auto _ : state) {
        ownTimes.clear();
        fftwTimes.clear();
        for (int round = 0; round < rounds; ++round) {
            if (round % 2 == 0) {
                ownTimes.push_back(SecondsPerCall(ownCall, batch));
                fftwTimes.push_back(SecondsPerCall(fftwCall, batch));
            } else {
                fftwTimes.push_back(SecondsPerCall(fftwCall, batch));
                ownTimes.push_back(SecondsPerCall(ownCall, batch));
            }
        }
    }
    const double ownMedian = Median(ownTimes), fftwMedian = Median(fftwTimes);
    state.counters["own_us"] = ownMedian * 1e6;
    state.counters["fftw_us"] = fftwMedian * 1e6;
    state.counters["own_over_fftw"] = ownMedian / fftwMedian;
}
BENCHMARK(BM_OwnOverFftw)->Apply(EveryFftLength)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    const auto n = static_cast<uint32_t>(state.range(0));
    FftwR2c fftw(Noise(n));
    for (auto _ : state) fftw.Execute();
    state.SetItemsProcessed(state.iterations() * n);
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
