// The simulated devices' cost: 32 logical channels at 2 MHz aggregate.
//   BM_SimPaced: real-time paced for 3 s; cpu_per_stream_s is the CPU time spent per second of
//                stream (fraction of one core; the goal is below 0.05).
//   BM_SimUnpaced: as fast as the consumer reads; words_per_s is the throughput.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <vector>

#include "sim_library.h"
#include "z210api.h"

namespace {

constexpr uint32_t kChannels = 32;
constexpr uint32_t kBlockWords = 200000;  // 0.1 s at 2 MHz

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Opens the default board with 32 channels at divider 1 and starts the ADC stream.
Z210_HANDLE StartBoard(double speed) {
    z210sim::BenchSetup bench = z210sim::DefaultBench();
    bench.speed = speed;
    z210sim::InstallBench(bench);
    Z210_HANDLE h = Z210_Create();
    P210_Open(h, bench.devices[0].serial.c_str());
    Z210_SetLChannelCount(h, kChannels);
    for (uint32_t i = 0; i < kChannels; ++i) Z210_SetLChannel(h, i, i, 0, 0, 1);
    Z210_SetAdcFreqDivider(h, 1);
    Z210_SetAdcInterframeDelay(h, 0);
    Z210_Configure(h, 0);
    Z210_StreamsEnable(h, Z210_STREAM_ADC);
    Z210_StreamsStart(h);
    return h;
}

void StopBoard(Z210_HANDLE h) {
    Z210_StreamsStop(h);
    Z210_Close(h);
    Z210_Free(h);
}

void BM_SimPaced(benchmark::State& state) {
    Z210_HANDLE h = StartBoard(1.0);
    std::vector<uint32_t> words(kBlockWords);
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        for (int block = 0; block < 30; ++block) {
            if (Z210_Recv(h, words.data(), kBlockWords, 500) != static_cast<int32_t>(kBlockWords)) {
                state.SkipWithError("short receive");
                break;
            }
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        state.counters["cpu_per_stream_s"] = (ProcessCpuSeconds() - cpu0) / wall;
    }
    StopBoard(h);
}
BENCHMARK(BM_SimPaced)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimUnpaced(benchmark::State& state) {
    Z210_HANDLE h = StartBoard(0.0);
    std::vector<uint32_t> words(kBlockWords);
    int64_t total = 0;
    for (auto _ : state) {
        const int32_t n = Z210_Recv(h, words.data(), kBlockWords, 0);
        if (n != static_cast<int32_t>(kBlockWords)) {
            state.SkipWithError("short receive");
            break;
        }
        total += n;
    }
    state.counters["words_per_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    StopBoard(h);
}
BENCHMARK(BM_SimUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
