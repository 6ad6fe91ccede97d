// A soak of the acquisition core: a simulated board whose 32 inputs are counters, its ADC at
// 2 MHz over 32 logical channels (the six ranges in turn), received record after record through
// the run's device steps (records of 131072 frames in blocks of 0.1 s, the ADC stream never
// switched off), converted to volts by the library, and every value checked against its
// counter: no word may be lost, repeated or out of order.
//   build/bench/soak_acquisition [--seconds S | --words W] [--paced]
// S is stream time at 2 MHz (default 3600: 7.2e9 words). Unpaced by default (the board produces
// as fast as it is read); --paced streams in real time, where the input buffer must never
// overflow either. Prints a line per tenth and a summary; exits with 0 only for a clean stream.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "adc/run/acquisition_device.h"
#include "counter_check.h"
#include "adc/core/record_sizing.h"
#include "sim_library.h"
#include "z210_ranges.h"

namespace {

constexpr uint32_t kChannels = 32;
constexpr double kAdcHz = 2000000.0;
constexpr double kFrameHz = kAdcHz / kChannels;
constexpr int64_t kFirstCodeStep = z210sim::kCounterCodes / kChannels;  // input k starts at k x this

struct Options {
    uint64_t words = 3600 * 2000000ull;
    bool paced = false;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--paced") {
            options.paced = true;
        } else if ((arg == "--seconds" || arg == "--words") && i + 1 < argc) {
            char* end = nullptr;
            const double number = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(number > 0) || number > 1e15) return false;
            options.words = static_cast<uint64_t>(arg == "--seconds" ? number * kAdcHz : number);
        } else {
            return false;
        }
    }
    options.words -= options.words % kChannels;  // whole frames
    return options.words > 0;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The library handle of the soak, always freed.
struct BoardHandle {
    Z210_HANDLE h = Z210_Create();
    ~BoardHandle() { Z210_Free(h); }
};

z210sim::BenchSetup CounterBench(bool paced) {
    z210sim::BenchSetup bench = z210sim::BenchOf(1, 0);
    bench.speed = paced ? 1.0 : 0.0;
    auto& inputs = bench.devices[0].inputs;
    for (uint32_t k = 0; k < kChannels; ++k)
        inputs[k] = {{{z210sim::SignalTerm::Kind::Counter, static_cast<double>(k * kFirstCodeStep), 0, 0, 0}}};
    return bench;
}

z210::AcquisitionSetup CounterSetup() {
    z210::AcquisitionSetup setup;
    setup.streamMask = Z210_STREAM_ADC;
    for (uint32_t l = 0; l < kChannels; ++l) setup.channelTable.push_back({l, l, 0, l % 6, 1});
    setup.adcFreq = kAdcHz;
    setup.frameFreq = kFrameHz;
    setup.adcCoefs.fill({0.0, 1.0});  // the counter's codes carry no calibration error
    return setup;
}

bool Fail(const char* what, const z210::StepResult& result) {
    if (result.Ok()) return false;
    std::printf("%s failed: %s\n", what, result.error.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seconds S | --words W] [--paced]\n", argv[0]);
        return 2;
    }
    const z210sim::BenchSetup bench = CounterBench(options.paced);
    z210sim::InstallBench(bench);
    const std::string serial = bench.devices[0].serial;
    BoardHandle board;
    const Z210_HANDLE h = board.h;
    if (P210_Open(h, serial.c_str()) != Z210_OK) {
        std::printf("the simulated board does not open\n");
        return 1;
    }

    const z210::AcquisitionSetup setup = CounterSetup();
    z210::AdcRates rates;
    if (Fail("set-up", z210::ConfigureAdc(h, setup, rates))) return 1;
    if (rates.adcFreq != kAdcHz || rates.frameFreq != kFrameHz) {
        std::printf("the board runs at %.1f Hz, frames at %.1f Hz\n", rates.adcFreq, rates.frameFreq);
        return 1;
    }
    const uint32_t blockWords = z210::ReceiveBlockWords(rates.frameFreq, kChannels);
    const uint32_t recordWords = z210::SizeRecord(z210::ComputationMethod::Fft, 2.0, rates.frameFreq, kChannels).recordWords;
    std::vector<int64_t> firstCodes;
    std::vector<double> voltsPerCode;
    for (const auto& entry : setup.channelTable) {
        firstCodes.push_back(entry.physical * kFirstCodeStep);
        voltsPerCode.push_back(z210::kRangeVolts[entry.rangeCode] / z210::kAdcCodesPerRange);
    }
    z210bench::CounterCheck check(firstCodes, voltsPerCode);
    auto words = std::make_unique<uint32_t[]>(recordWords);
    auto volts = std::make_unique<double[]>(recordWords);
    const std::atomic<bool> never{false};

    std::printf("%s soak: %llu words (%.0f s at 2 MHz), records of %u words in blocks of %u\n",
                options.paced ? "paced" : "unpaced", static_cast<unsigned long long>(options.words),
                static_cast<double>(options.words) / kAdcHz, recordWords, blockWords);
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    const auto wallSeconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    };
    if (Fail("set-up", z210::WriteSettings(h)) || Fail("set-up", z210::EnableStreams(h, Z210_STREAM_ADC)) ||
        Fail("start", z210::StartStreams(h)))
        return 1;

    uint64_t received = 0;
    uint64_t records = 0;
    bool receiveFailed = false;
    int tenth = 1;
    while (received < options.words) {
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(recordWords, options.words - received));
        if (Fail("receive", z210::ReceiveRecord(h, words.get(), count, blockWords, never)) ||
            Fail("conversion", z210::ConvertRecord(h, words.get(), volts.get(), count))) {
            receiveFailed = true;
            break;
        }
        check.Check(volts.get(), count / kChannels);
        received += count;
        ++records;
        if (received * 10 >= options.words * static_cast<uint64_t>(tenth)) {
            std::printf("%3d %%: %llu words, %llu breaks, %.1f s\n", static_cast<int>(received * 100 / options.words),
                        static_cast<unsigned long long>(received), static_cast<unsigned long long>(check.Breaks()),
                        wallSeconds());
            std::fflush(stdout);
            tenth = static_cast<int>(received * 10 / options.words) + 1;
        }
    }
    const double wall = wallSeconds();
    const double cpu = CpuSeconds() - cpu0;
    if (Fail("stop", z210::DisableAndStopStreams(h))) return 1;
    const z210sim::DeviceCounters counters = z210sim::Counters(serial);
    uint64_t left = 0;
    for (int32_t n; (n = Z210_Recv(h, words.get(), recordWords, 0)) > 0;) left += static_cast<uint64_t>(n);

    const bool produced = counters.adcWords == received + left;
    const bool clean = !receiveFailed && check.Breaks() == 0 && !counters.adcOverflow && produced;
    std::printf("words checked: %llu in %llu records (%llu frames of %u channels)\n",
                static_cast<unsigned long long>(received), static_cast<unsigned long long>(records),
                static_cast<unsigned long long>(check.Frames()), kChannels);
    std::printf("breaks (lost, repeated or reordered words): %llu\n", static_cast<unsigned long long>(check.Breaks()));
    for (const std::string& text : check.FirstBreaks()) std::printf("  %s\n", text.c_str());
    std::printf("produced by the board: %llu = received + %llu left at the stop: %s\n",
                static_cast<unsigned long long>(counters.adcWords), static_cast<unsigned long long>(left),
                produced ? "yes" : "NO");
    std::printf("overflow: %s, receive errors: %s\n", counters.adcOverflow ? "YES" : "no",
                receiveFailed ? "YES" : "no");
    std::printf("wall %.1f s, process CPU %.1f s (the board's production %.1f s), %.1f M words/s\n", wall, cpu,
                static_cast<double>(counters.engineCpuNs) * 1e-9, static_cast<double>(received) / wall * 1e-6);
    std::printf("%s\n", clean ? "clean" : "FAILED");
    return clean ? 0 : 1;
}
