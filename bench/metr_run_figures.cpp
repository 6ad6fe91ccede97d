// Figures of Z210_Metr's runs in the real window on the simulated bench; the window is not shown
// (Qt's offscreen platform). Run by hand:
//   build/bench/metr_run_figures [STOPS]     paced bench: start-up to the configured device, the
//                                           stop latency (stop click to idle start button) over
//                                           STOPS stops (default 100, about two seconds each) at
//                                           random moments of 32-channel spectrum runs
//   build/bench/metr_run_figures --cpu S     paced bench: CPU over S seconds (default 60) of a
//                                           32-channel spectrum run at 2 MHz with both DAC
//                                           channels playing sines, as shares of one core: the
//                                           process, the simulator (its own production, which
//                                           the simulated board counts) and the program (the rest)
//   build/bench/metr_run_figures --cycles N  unpaced bench: N start/stop cycles (default 1000) of
//                                           runs with ADC and DAC; stop times, resident memory
//   build/bench/metr_run_figures --settings-mb M   start-up with M MB of unknown keys in the device
//                                           section of the settings file, and how long closing the
//                                           window waits when it closes as the init thread starts
// Every mode also prints the peak memory. The exit code is 1 when a run went wrong.
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "metr_window.h"
#include "sim_library.h"
#include "start_stop_cycles.h"

namespace {

using z210test::WaitFor;

// All 32 inputs by the spectrum method, the default time and frequency. Inputs 1 and 2 carry the
// silent DAC outputs, so AC would end the run with the no-signal report: every channel measures DC.
constexpr const char* kStopSettings =
    "[Устройство Z210]\n"
    "АЦП. Метод расчёта измеряемых величин=fft\n"
    "АЦП. Управление вводом данных=1\n"
    "АЦП. Управление режимом подключения каналов=0\n"
    "АЦП. Групповое управление каналами=1\n"
    "АЦП. Групповое управление типом измеряемого параметра=0\n";

constexpr const char* kFullRateSetting = "АЦП. Частота работы, кГц=2000\n";

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

void PrintStopTimes(const std::vector<double>& ms) {
    if (ms.empty()) return;
    std::printf("stop latency ms: median %.1f, p99 %.1f, max %.1f over %zu stops (goal: p99 <= 250)\n",
                Percentile(ms, 0.5), Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()), ms.size());
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Resident memory now (Linux), 0 when it cannot be read.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool ReportDialogs(const z210bench::MetrWindow& window) {
    for (const auto& dialog : window.Dialogs().dialogs) std::printf("dialog: %s\n", dialog.text.toStdString().c_str());
    return window.Dialogs().dialogs.empty();
}

bool InitWindow(z210bench::MetrWindow& window) {
    if (window.Init()) return true;
    std::printf("the device was not configured within 20 s\n");
    ReportDialogs(window);
    return false;
}

int StopLatency(int stops) {
    z210bench::MetrWindow window(z210sim::DefaultBench(), kStopSettings);  // paced at the real rate
    if (!InitWindow(window)) return 1;
    std::printf("start-up ms: window construction to configured device %.0f, init request to configured %.0f, "
                "to the end of the init thread %.0f\n",
                window.StartupMs(), window.InitMs(), window.ReadyMs());
    z210::TMainForm& form = window.Form();
    QPushButton* button = z210::Probe(form).StartMultimeterLMDSpeedButton();
    const auto idle = [&] { return z210::Probe(form).Flags().RunEnded.load() && !button->isChecked(); };
    std::mt19937 random(210);
    std::uniform_int_distribution<int> moment(200, 3000);
    std::vector<double> latencies;
    for (int i = 0; i < stops; ++i) {
        button->click();
        WaitFor([] { return false; }, moment(random));
        const auto t0 = std::chrono::steady_clock::now();
        button->click();
        if (!WaitFor(idle, z210test::kStopLimitMs)) {
            std::printf("stop %d did not end the run within 10 s\n", i + 1);
            return 1;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    PrintStopTimes(latencies);
    std::printf("peak memory MiB: %.1f (goal: <= 150)\n", PeakMiB());
    return ReportDialogs(window) ? 0 : 1;
}

int CpuShares(int seconds) {
    const z210sim::BenchSetup bench = z210sim::DefaultBench();  // paced at the real rate
    const std::string serial = bench.devices[0].serial;
    z210bench::MetrWindow window(bench, std::string(z210test::kAdcAndDacSettings) + kFullRateSetting);
    if (!InitWindow(window)) return 1;
    z210::TMainForm& form = window.Form();
    z210::Probe(form).StartMultimeterLMDSpeedButton()->click();
    // The shares are taken once the first record was converted: set-up and preload are behind.
    if (!WaitFor([] { return z210sim::CallCount("Z210_ProcessAdcData") > 0; }, 20000)) {
        std::printf("no record was converted within 20 s\n");
        ReportDialogs(window);
        return 1;
    }
    const uint32_t records0 = z210sim::CallCount("Z210_ProcessAdcData");
    const z210sim::DeviceCounters device0 = z210sim::Counters(serial);
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    // The GUI thread idles in its event loop, as in the program, not in a polling wait.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = CpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const z210sim::DeviceCounters device1 = z210sim::Counters(serial);
    const uint32_t records = z210sim::CallCount("Z210_ProcessAdcData") - records0;
    const std::string recordSeconds = z210::Probe(form).AcquisitionTimeLMDLabel()->text().toStdString();
    z210::Probe(form).StartMultimeterLMDSpeedButton()->click();
    if (!WaitFor([&] { return z210::Probe(form).Flags().RunEnded.load(); }, z210test::kStopLimitMs)) {
        std::printf("the stop did not end the run within 10 s\n");
        return 1;
    }
    const double simulator = static_cast<double>(device1.engineCpuNs - device0.engineCpuNs) * 1e-9;
    std::printf("run: 32 channels, spectrum, records of %s s at 2 MHz, DAC 1 and 2 sines at %s kHz; %u records\n",
                recordSeconds.c_str(), z210::Probe(form).DacRateLMDLabel()->text().toStdString().c_str(), records);
    std::printf("CPU share of one core over %.1f s: process %.4f = program %.4f + simulator %.4f\n", wall,
                cpu / wall, (cpu - simulator) / wall, simulator / wall);
    std::printf("DAC underruns: %llu, ADC overflow: %s\n",
                static_cast<unsigned long long>(device1.dacUnderruns - device0.dacUnderruns),
                device1.adcOverflow ? "YES" : "no");
    std::printf("peak memory MiB: %.1f (goal: <= 150)\n", PeakMiB());
    return ReportDialogs(window) && !device1.adcOverflow ? 0 : 1;
}

int Cycles(int cycles) {
    z210sim::BenchSetup bench = z210sim::DefaultBench();
    bench.speed = 0;
    z210bench::MetrWindow window(bench, std::string(z210test::kAdcAndDacSettings) + z210test::kShortRecordSetting);
    if (!InitWindow(window)) return 1;
    double residentAfter10 = 0;
    const auto started = std::chrono::steady_clock::now();
    z210test::CycleOptions options;
    options.cycles = cycles;
    options.afterCycle = [&](int done) {
        if (done == 10) residentAfter10 = ResidentMiB();
        if (done % 100 == 0) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::printf("%d cycles, %.0f s, resident %.1f MiB\n", done, s, ResidentMiB());
            std::fflush(stdout);
        }
    };
    const z210test::CycleOutcome outcome = z210test::CycleRuns(window.Form(), window.Dialogs().dialogs, options);
    std::printf("cycles: %d of %d clean; %d runs measured before their stop\n", outcome.cycles, cycles,
                outcome.recordsBeforeStop);
    if (!outcome.failure.empty()) std::printf("failure: %s\n", outcome.failure.c_str());
    PrintStopTimes(outcome.stopMs);
    if (outcome.cycles >= 10)
        std::printf("resident memory MiB: %.1f after 10 cycles, %.1f at the end\n", residentAfter10, ResidentMiB());
    std::printf("peak memory MiB: %.1f\n", PeakMiB());
    return outcome.failure.empty() && ReportDialogs(window) ? 0 : 1;
}

// The start-up figures with a settings file of about `megabytes` MB, then a second window closed
// as soon as its initialization thread runs: closing waits for that thread.
int LargeSettings(int megabytes) {
    std::string settings = kStopSettings;
    for (int n = 0; settings.size() < static_cast<size_t>(megabytes) << 20; ++n)
        settings += "Ключ " + std::to_string(n) + " = " + std::to_string(n % 997) + "\n";
    std::printf("settings file: %.1f MB (in Windows-1251)\n", static_cast<double>(settings.size()) / (1 << 20));
    {
        z210bench::MetrWindow window(z210sim::DefaultBench(), settings);
        if (!InitWindow(window)) return 1;
        std::printf("start-up ms: init request to configured device %.0f, to the end of the init thread %.0f\n",
                    window.InitMs(), window.ReadyMs());
        if (!ReportDialogs(window)) return 1;
    }
    z210bench::MetrWindow window(z210sim::DefaultBench(), settings);
    z210::TMainForm& form = window.Form();
    form.RequestInitThread(1, true);
    if (!WaitFor([&] { return form.Flags.InitThreadRunning.load(); }, 20000)) return 1;
    const auto closing = std::chrono::steady_clock::now();
    form.close();
    const std::chrono::duration<double, std::milli> waited = std::chrono::steady_clock::now() - closing;
    std::printf("closing while the init thread runs: %.0f ms\n", waited.count());
    std::printf("peak memory %.0f MiB\n", PeakMiB());
    return 0;
}

// The number after argv[i], or `fallback` when there is none; 0 when it is not a positive number.
int Count(int argc, char** argv, int i, int fallback) {
    if (i >= argc) return fallback;
    char* end = nullptr;
    const long n = std::strtol(argv[i], &end, 10);
    return *end == '\0' && n > 0 && n <= 1000000 ? static_cast<int>(n) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    z210bench::OffscreenScreen screen;
    QApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    int n = 0;
    if (mode == "--cpu" && (n = Count(argc, argv, 2, 60)) > 0) return CpuShares(n);
    if (mode == "--cycles" && (n = Count(argc, argv, 2, 1000)) > 0) return Cycles(n);
    if (mode == "--settings-mb" && (n = Count(argc, argv, 2, 50)) > 0) return LargeSettings(n);
    if ((n = Count(argc, argv, 1, 100)) > 0) return StopLatency(n);
    std::fprintf(stderr, "usage: %s [STOPS] | --cpu SECONDS | --cycles N | --settings-mb M\n", argv[0]);
    return 2;
}
