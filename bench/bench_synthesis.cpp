// The generator's synthesis: two sine channels at 1 MHz each, block after block.
//   BM_Synthesis: SynthesizeChannel for both channels. core_per_output_s is the CPU time spent
//                 per second of output (fraction of one core; the goal is below 0.01);
//                 worst_error_rel is the largest |sample - exact| / amplitude over the last
//                 blocks, measured against the long-double yardstick, at a run index near 10^12.
//   BM_RunningTimeStdSin: the same two channels from a running time and std::sin per sample,
//                 for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "dac/core/dac_synthesis.h"
#include "sine_reference.h"

namespace {

constexpr double kDacFreqHz = 1e6;
constexpr uint32_t kBlock = z210::kDacBlockSamples;
constexpr uint64_t kFarIndex = 1000000000000ull;
const z210::DacChannelSetup kChannels[2] = {{true, z210::kSineSignal, 0.0, 5.0, 1.0, 0.0},
                                            {true, z210::kSineSignal, 0.0, 3.5, 37.3, 0.25}};

double SecondsOfOutput(benchmark::State& state) {
    return static_cast<double>(state.iterations()) * kBlock / kDacFreqHz;
}

double WorstRelativeError(const std::vector<double>& block, const z210::DacChannelSetup& channel, uint64_t first) {
    long double worst = 0;
    for (uint32_t i = 0; i < kBlock; ++i) {
        const auto exact =
            z210test::ReferenceSample(first + i, channel.sineFreqKHz, 1000.0 / kDacFreqHz, channel.amplitude, channel.offset);
        if (!exact) return NAN;
        worst = std::max(worst, std::fabs(static_cast<long double>(block[i]) - *exact));
    }
    return static_cast<double>(worst) / channel.amplitude;
}

void BM_Synthesis(benchmark::State& state) {
    std::vector<double> dac1(kBlock), dac2(kBlock);
    uint64_t next = kFarIndex;
    for (auto _ : state) {
        if (!z210::SynthesizeChannel(kChannels[0], 0, kDacFreqHz, next, dac1).Ok() ||
            !z210::SynthesizeChannel(kChannels[1], 1, kDacFreqHz, next, dac2).Ok()) {
            state.SkipWithError("no signal");
            break;
        }
        benchmark::DoNotOptimize(dac1.data());
        benchmark::DoNotOptimize(dac2.data());
        next += kBlock;
    }
    state.counters["core_per_output_s"] =
        benchmark::Counter(SecondsOfOutput(state), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const uint64_t last = next - kBlock;
    state.counters["worst_error_rel"] =
        std::max(WorstRelativeError(dac1, kChannels[0], last), WorstRelativeError(dac2, kChannels[1], last));
}
BENCHMARK(BM_Synthesis)->Unit(benchmark::kMillisecond);

void BM_RunningTimeStdSin(benchmark::State& state) {
    std::vector<double> dac1(kBlock), dac2(kBlock);
    const double dt = 1000.0 / kDacFreqHz;
    double timeMs = 0;
    for (auto _ : state) {
        const double t0 = timeMs;
        for (uint32_t i = 0; i < kBlock; ++i, timeMs += dt)
            dac1[i] = std::sin(6.283185307179586 * kChannels[0].sineFreqKHz * timeMs) * kChannels[0].amplitude +
                      kChannels[0].offset;
        timeMs = t0;
        for (uint32_t i = 0; i < kBlock; ++i, timeMs += dt)
            dac2[i] = std::sin(6.283185307179586 * kChannels[1].sineFreqKHz * timeMs) * kChannels[1].amplitude +
                      kChannels[1].offset;
        benchmark::DoNotOptimize(dac1.data());
        benchmark::DoNotOptimize(dac2.data());
    }
    state.counters["core_per_output_s"] =
        benchmark::Counter(SecondsOfOutput(state), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunningTimeStdSin)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
