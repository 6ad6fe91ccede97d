// The program's own work per record of a 32-channel spectrum run at N = 131072 (62.5 kHz per
// channel, a record of 2.1 s): converting the words to volts through the device library,
// splitting them per channel and measuring every channel. The words are a prepared record, so no
// simulated stream produces them. share_of_record = that work / the record's duration on one core
// (the library prints the share with a time suffix, as if it were seconds: 10ms = 1 %). The conversion and the
// split-and-measure part are also timed alone, and two of its stages (BM_RecordStage): /0 the split
// of the 32 channels out of the converted record, windowed, with each channel's peak; /1 the 32
// transforms alone. What the split-and-measure part takes beyond them is the search for the peak,
// its band and the DC bins.
//
// BM_AccuracyNoiseFree runs whole acquisitions (both methods) on a noise-free simulated board and
// reports the largest errors: DC in microvolts on the 10 V range, AC amplitude and frequency
// relative to the input's.
//
// Run: build/bench/bench_record
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

#include "adc/run/acquisition_device.h"
#include "adc/run/channel_split.h"
#include "adc/run/acquisition_run.h"
#include "adc/run/record_processing.h"
#include "adc/run/run_buffers.h"
#include "sim_library.h"

namespace {

constexpr uint32_t kChannels = 32;
constexpr uint32_t kSamples = 131072;
constexpr uint32_t kWords = kChannels * kSamples;
constexpr double kFrameFreq = 62500.0;
constexpr double kRecordSeconds = kSamples / kFrameFreq;

// An open board of an unpaced simulated bench of its own.
class Board {
public:
    explicit Board(const z210sim::DeviceModel& device) {
        z210sim::BenchSetup bench;
        bench.devices.push_back(device);
        bench.speed = 0;
        z210sim::InstallBench(bench);
        h_ = Z210_Create();
        if (P210_Open(h_, device.serial.c_str()) != Z210_OK) throw std::runtime_error("the board does not open");
    }
    ~Board() { Z210_Free(h_); }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;
    Z210_HANDLE get() const { return h_; }

private:
    Z210_HANDLE h_;
};

// The first `count` inputs, one logical channel each on the 10 V range, all of one type.
z210::AcquisitionSetup Inputs(uint32_t count, z210::ComputationMethod method, int parType) {
    z210::AcquisitionSetup setup;
    setup.streamMask = Z210_STREAM_ADC;
    for (uint32_t i = 0; i < count; ++i) {
        setup.channelTable.push_back({i, i, 0, 0, 1});
        setup.lChannelOfChannel[i] = static_cast<int16_t>(i);
        setup.parType[i] = parType;
    }
    setup.method = method;
    setup.adcCoefs.fill({0.0, 1.0});
    return setup;
}

// Per channel a DC level and a sine, as 24-bit codes of the 10 V range tagged with their
// logical channel.
void FillRecord(uint32_t* words) {
    for (uint32_t s = 0; s < kSamples; ++s) {
        for (uint32_t l = 0; l < kChannels; ++l) {
            const double volts = 0.1 * l + std::sin(2 * M_PI * (100.0 + 37.3 * l) * s / kFrameFreq);
            const auto code = static_cast<int32_t>(std::lround(volts / 10.0 * Z210_ADC_FULL_SCALE_CODES));
            words[s * kChannels + l] = l << 24 | (static_cast<uint32_t>(code) & 0xFFFFFFu);
        }
    }
}

// One record's buffers, as a run makes them, holding the prepared words; the board's library
// side is set up for the 32 channels so that it converts them.
struct RecordWork {
    RecordWork()
        : board(z210sim::DefaultBoard(1)), setup(Inputs(kChannels, z210::ComputationMethod::Fft, z210::kParameterAc)) {
        for (auto& flag : selected) flag = true;
        setup.adcFreq = 2000000.0;
        setup.frameFreq = kFrameFreq;
        z210::AdcRates rates;
        if (!z210::ConfigureAdc(board.get(), setup, rates).Ok() || !z210::WriteSettings(board.get()).Ok())
            throw std::runtime_error("the board refused the set-up");
        const z210::RecordSize size{z210::ComputationMethod::Fft, kSamples, kWords};
        if (!z210::MakeRunBuffers(size, terminated, buffers).Ok()) throw std::runtime_error("no buffers");
        FillRecord(buffers.rcvBuf.get());
    }
    void Convert() {
        if (!z210::ConvertRecord(board.get(), buffers.rcvBuf.get(), buffers.adcData.get(), kWords).Ok())
            throw std::runtime_error("the conversion failed");
    }
    void Measure() {
        z210::MeasureRecord(setup, {kSamples, kChannels, kFrameFreq}, buffers, selected, {&terminated, nullptr},
                            values);
        benchmark::DoNotOptimize(values);
    }

    Board board;
    z210::AcquisitionSetup setup;
    std::atomic<bool> terminated{false};
    z210::ChannelSelection selected{};
    z210::RunBuffers buffers;
    z210::RecordValues values{};
};

void ShareOfRecord(benchmark::State& state) {
    state.counters["share_of_record"] = benchmark::Counter(
        kRecordSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RecordWork(benchmark::State& state) {
    RecordWork work;
    for (auto _ : state) {
        work.Convert();
        work.Measure();
    }
    ShareOfRecord(state);
}
BENCHMARK(BM_RecordWork)->Unit(benchmark::kMillisecond);

void BM_RecordConversion(benchmark::State& state) {
    RecordWork work;
    for (auto _ : state) work.Convert();
    ShareOfRecord(state);
}
BENCHMARK(BM_RecordConversion)->Unit(benchmark::kMillisecond);

// Measuring windows each channel's samples in its own buffer; the converted record stays.
void BM_RecordSplitAndMeasure(benchmark::State& state) {
    RecordWork work;
    work.Convert();
    for (auto _ : state) work.Measure();
    ShareOfRecord(state);
}
BENCHMARK(BM_RecordSplitAndMeasure)->Unit(benchmark::kMillisecond);

void BM_RecordStage(benchmark::State& state) {
    RecordWork work;
    work.Convert();
    z210::RunBuffers& b = work.buffers;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            z210::ChannelSplit split(b.adcData.get(), kSamples, kChannels, b.adcDataPerChannel.get(), b.window.get());
            for (uint32_t c = 0; c < kChannels; ++c) benchmark::DoNotOptimize(split.Samples(c));
        } else {
            for (uint32_t c = 0; c < kChannels; ++c)
                benchmark::DoNotOptimize(b.analyzer->Transform(b.adcDataPerChannel.get(), b.fftAdcDataPerChannel.get()));
        }
        benchmark::ClobberMemory();
    }
    ShareOfRecord(state);
}
BENCHMARK(BM_RecordStage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A view that hands out one set-up and keeps the first record's values.
class OneRecordView : public z210::AcquisitionView {
public:
    OneRecordView(z210::AcquisitionSetup setup, std::atomic<bool>& terminated)
        : setup_(std::move(setup)), terminated_(terminated) {}
    z210::AcquisitionSetup RunStarted() override { return setup_; }
    void AdcConfigured(const z210::AdcRunShape&) override {}
    void DacRateSet(double) override {}
    void ShowRecord(const z210::RecordValues& record) override {
        values = record;
        terminated_ = true;
    }
    void ReportError(const std::string& text) override { error = text; }

    z210::RecordValues values{};
    std::string error;

private:
    z210::AcquisitionSetup setup_;
    std::atomic<bool>& terminated_;
};

struct CleanInput {
    double dc, amplitude, hz;  // a DC level, or a sine without offset
};

// At 10 kHz per channel: DC levels, and sines on an exact bin of the spectrum method's 8192
// samples (300 x 10000 / 8192 Hz) and between bins.
const CleanInput kInputs[] = {
    {1.2345, 0, 0}, {-7.654, 0, 0}, {9.5, 0, 0}, {0.001, 0, 0},
    {0, 1.0, 300 * 10000.0 / 8192}, {0, 2.5, 1234.567}, {0, 4.0, 2000.4}, {0, 5.0, 3333.3},
};
constexpr auto kInputCount = static_cast<uint32_t>(std::size(kInputs));

z210sim::DeviceModel CleanBoard() {
    using Kind = z210sim::SignalTerm::Kind;
    z210sim::DeviceModel device = z210sim::DefaultBoard(1);
    device.inputs = {};
    for (uint32_t i = 0; i < kInputCount; ++i) {
        const CleanInput& in = kInputs[i];
        const double phase = 17.0 * i;
        device.inputs[i].terms = {in.amplitude > 0 ? z210sim::SignalTerm{Kind::Sine, in.amplitude, in.hz, phase, 0}
                                                   : z210sim::SignalTerm{Kind::Constant, in.dc, 0, 0, 0}};
    }
    return device;
}

struct Errors {
    double dc = 0, ac = 0, frequency = 0;
};

// One record of every clean input by `method`, with the board's factory pairs; false after a
// failure (its text in `error`).
bool MeasureCleanInputs(const Board& board, z210::ComputationMethod method, Errors& errors, std::string& error) {
    z210::AcquisitionSetup setup = Inputs(kInputCount, method, z210::kParameterDc);
    for (uint32_t i = 0; i < kInputCount; ++i)
        if (kInputs[i].amplitude > 0) setup.parType[i] = z210::kParameterAc;
    setup.adcFreq = 1000000.0;
    setup.frameFreq = 10000.0;
    setup.amplitudeType = z210::AmplitudeType::Amplitude;
    Z210_DEV_INFO info{};
    Z210_GetDevInfo(board.get(), &info);
    for (size_t r = 0; r < 6; ++r) setup.adcCoefs[r] = {info.AdcCoef[r].Offset, info.AdcCoef[r].Scale};

    std::atomic<bool> terminated{false}, ready{false}, preloaded{false};
    z210::ChannelSelection selected{};
    for (auto& flag : selected) flag = true;
    OneRecordView view(setup, terminated);
    z210::RunAcquisition(board.get(), view, {terminated, ready, preloaded, selected}, {{}, {}});
    error = view.error;
    for (uint32_t i = 0; i < kInputCount; ++i) {
        const CleanInput& in = kInputs[i];
        const z210::ChannelValues& v = view.values[i];
        if (in.amplitude == 0) {
            errors.dc = std::max(errors.dc, std::fabs(v.dc - in.dc));
            continue;
        }
        errors.ac = std::max(errors.ac, std::fabs(v.ac - in.amplitude) / in.amplitude);
        if (method == z210::ComputationMethod::Fft)
            errors.frequency = std::max(errors.frequency, std::fabs(v.frequency - in.hz) / in.hz);
    }
    return error.empty();
}

void BM_AccuracyNoiseFree(benchmark::State& state) {
    Errors errors;
    std::string error;
    for (auto _ : state) {
        const Board board(CleanBoard());
        for (const auto method : {z210::ComputationMethod::Sum, z210::ComputationMethod::Fft}) {
            if (!MeasureCleanInputs(board, method, errors, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
    }
    state.counters["dc_error_uV"] = errors.dc * 1e6;
    state.counters["ac_amplitude_error_rel"] = errors.ac;
    state.counters["frequency_error_rel"] = errors.frequency;
}
BENCHMARK(BM_AccuracyNoiseFree)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
