// The «Графики» page's cost on the GUI thread, 32 channels measured AC+DC by the spectrum method
// with a history of 24 hours at one record a second already kept (86400 records, 5.5 million
// readings), the page shown at 1280 x 720, the trend drawing AC (32 lines):
// - BM_PlotsRecord: AddRecord of one more record (history, statistics, reduced lines handed to
//   the chart, axes, table); goal at most 5 ms.
// - BM_PlotsRecordAndPaint: the same and the page painted at once (what the event loop does next).
// - BM_PlotsRecordWithSpectrum: AddRecord with the chosen channel's spectrum of N = 131072
//   (65536 bins) as well; goal at most 3 ms more than BM_PlotsRecord.
// - BM_PlotsRedrawAll: every line reduced again from the whole history and handed to the chart,
//   as when the plot is resized, another value is chosen or "Сброс" pressed; BM_PlotsReduceAll the
//   reduction alone (so the rest is the cost of handing every line to the chart, as when the
//   columns double, about 17 times in a day and mostly in its first minutes, or the time unit
//   changes).
// - BM_HistoryBytesPerReading: the history's memory per reading after 24 h of 32 channels, for
//   each channel type (goal at most 16 bytes).
//
// Run: build/bench/bench_plots
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryFile>

#include <cmath>
#include <memory>
#include <numbers>

#include "adc/core/measurement.h"
#include "offscreen_screen.h"
#include "plots_page.h"
#include "trend_chart.h"
#include "trend_history.h"

namespace {

constexpr int kChannels = 32;
constexpr size_t kDayRecords = 24 * 3600;
constexpr uint32_t kSpectrumBins = 65536;

z210::RunDescription AllChannels(int parameterType) {
    z210::RunDescription run;
    run.method = z210::ComputationMethod::Fft;
    for (int c = 0; c < kChannels; ++c) run.channels.push_back({c, 0, parameterType});
    return run;
}

// Readings of every input of AllChannels(parameterType) that wander and jitter, so every column
// of every line holds a minimum and a maximum (each reading gives the three values; the page
// takes those of the type).
class Readings {
public:
    explicit Readings(int parameterType) : parameterType_(parameterType) {}

    z210::Record Next() {
        record_.stamp.seconds = static_cast<double>(count_++);
        record_.readings.resize(kChannels);
        for (int c = 0; c < kChannels; ++c) {
            const double wander = std::sin(record_.stamp.seconds * 1e-3 + c);
            z210::Reading& reading = record_.readings[static_cast<size_t>(c)];
            reading = {c + 1, 10.0, parameterType_, 0.1 * c + wander, 1.0 + 0.1 * wander + 0.01 * Noise(),
                       1000.0 + Noise(), z210::ReadingStatus::Ok};
        }
        return record_;
    }

private:
    double Noise() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) * 0x1p-53 - 0.5;
    }
    int parameterType_;
    z210::Record record_;
    size_t count_ = 0;
    uint64_t state_ = 1;
};

// The page shown with a day of 32 channels kept (fed while hidden, as when another page is shown).
struct DayOnThePage {
    z210::plots::PlotsPage page;
    Readings readings{z210::kParameterAcDc};

    DayOnThePage() {
        page.resize(1280, 720);
        page.StartRun(AllChannels(z210::kParameterAcDc));
        for (size_t i = 0; i < kDayRecords; ++i) page.AddRecord(readings.Next());
        page.show();
        QCoreApplication::processEvents();
    }
};

void BM_PlotsRecord(benchmark::State& state) {
    DayOnThePage day;
    for (auto _ : state) day.page.AddRecord(day.readings.Next());
    state.counters["history_records"] = static_cast<double>(day.page.History().Size());
}
BENCHMARK(BM_PlotsRecord)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_PlotsRecordAndPaint(benchmark::State& state) {
    DayOnThePage day;
    for (auto _ : state) {
        day.page.AddRecord(day.readings.Next());
        day.page.repaint();
    }
}
BENCHMARK(BM_PlotsRecordAndPaint)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_PlotsRecordWithSpectrum(benchmark::State& state) {
    DayOnThePage day;
    auto shared = std::make_shared<z210::SpectrumSnapshot>();
    z210::SpectrumSnapshot& spectrum = *shared;
    spectrum.channel = day.page.SpectrumChannel();
    spectrum.valid = true;
    spectrum.binHz = 62500.0 / (2.0 * kSpectrumBins);
    spectrum.windowGain = 0.27;
    spectrum.magnitudes.resize(kSpectrumBins);
    for (uint32_t k = 0; k < kSpectrumBins; ++k) spectrum.magnitudes[k] = 1e-6 * (1.0 + std::sin(k * 0.37));
    spectrum.peak = 1234;
    spectrum.magnitudes[1234] = 0.3;
    spectrum.bandFirst = 1234 - 4;
    spectrum.bandLast = 1234 + 3;
    for (auto _ : state) {
        z210::Record record = day.readings.Next();
        record.spectrum = shared;
        day.page.AddRecord(record);
    }
}
BENCHMARK(BM_PlotsRecordWithSpectrum)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_PlotsRedrawAll(benchmark::State& state) {
    DayOnThePage day;
    for (auto _ : state) {
        day.page.Trend().Rebuild();
        day.page.Trend().Refresh();
    }
}
BENCHMARK(BM_PlotsRedrawAll)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlotsReduceAll(benchmark::State& state) {
    DayOnThePage day;
    for (auto _ : state) day.page.Trend().Rebuild();
}
BENCHMARK(BM_PlotsReduceAll)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HistoryBytesPerReading(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    double perReading = 0;
    for (auto _ : state) {
        z210::plots::TrendHistory history;
        history.Start(z210::plots::SeriesLayout(AllChannels(type)));
        Readings readings(type);
        for (size_t i = 0; i < kDayRecords; ++i) history.Append(readings.Next());
        perReading = static_cast<double>(history.BytesUsed()) / static_cast<double>(history.Readings());
    }
    state.counters["bytes_per_reading"] = perReading;
    state.SetLabel(type == z210::kParameterDc ? "DC" : type == z210::kParameterAc ? "AC+frequency" : "AC+DC");
}
BENCHMARK(BM_HistoryBytesPerReading)
    ->Arg(z210::kParameterDc)
    ->Arg(z210::kParameterAc)
    ->Arg(z210::kParameterAcDc)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryFile screens;
    z210test::UseOffscreenScreen(screens);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
