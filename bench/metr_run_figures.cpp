// The figures of a multimeter run in the real window on the paced simulated bench: the stop
// latency (stop request to an idle start button) over stops at random moments of 32-channel
// spectrum runs, and the process's peak memory. Run by hand:
//   build/bench/metr_run_figures [STOPS]      (default 100; about two seconds a stop)
// It prints one line per figure. The window is not shown; Qt runs on its offscreen platform.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "Z210mainform.h"
#include "dialogs.h"
#include "gui_wait.h"
#include "ini_test_support.h"
#include "offscreen_screen.h"
#include "sim_library.h"

namespace {

// All 32 inputs by the spectrum method, the default time and frequency. Inputs 1 and 2 carry the
// silent DAC outputs, so AC would end the run with the no-signal report: every channel measures DC.
constexpr const char* kSettings =
    "[Устройство Z210]\n"
    "АЦП. Метод расчёта измеряемых величин=fft\n"
    "АЦП. Управление вводом данных=1\n"
    "АЦП. Управление режимом подключения каналов=0\n"
    "АЦП. Групповое управление каналами=1\n"
    "АЦП. Групповое управление типом измеряемого параметра=0\n";

bool WaitFor(const std::function<bool()>& condition, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return condition();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryFile screens;
    z210test::UseOffscreenScreen(screens);
    QApplication application(argc, argv);
    const int stops = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    int dialogs = 0;
    z210::ScopedDialogHandler answer([&dialogs](const z210::DialogRequest& request) {
        ++dialogs;
        std::printf("dialog: %s\n", request.text.toStdString().c_str());
        return z210::kButtonOk;
    });

    z210sim::InstallBench(z210sim::DefaultBench());  // paced at the real rate
    QTemporaryDir dir;
    z210::TMainForm form;
    form.SettingsPath = dir.filePath(QStringLiteral("Z210_Metr.ini"));
    z210test::WriteAll(form.SettingsPath, z210test::Cp1251(kSettings));
    bool started = false;
    form.RequestInitThread(1, true);
    WaitFor([&] {
        started = started || form.Flags.InitThreadRunning.load();
        return started && !form.Flags.InitThreadRunning.load();
    }, 20000);

    QPushButton* button = form.StartMultimeterLMDSpeedButton;
    const auto idle = [&] { return form.Flags.RunEnded.load() && !button->isChecked(); };
    std::mt19937 random(210);
    std::uniform_int_distribution<int> moment(200, 3000);
    std::vector<double> latencies;
    for (int i = 0; i < stops; ++i) {
        button->click();
        WaitFor([] { return false; }, moment(random));
        QElapsedTimer timer;
        timer.start();
        button->click();
        if (!WaitFor(idle, 10000)) {
            std::printf("stop %d did not end the run within 10 s\n", i + 1);
            return 1;
        }
        latencies.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        return latencies[std::min(latencies.size() - 1, static_cast<size_t>(p * static_cast<double>(latencies.size())))];
    };
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("stops: %d, dialogs: %d\n", stops, dialogs);
    std::printf("stop latency ms: median %.1f, p99 %.1f, max %.1f (goal: p99 <= 250)\n", percentile(0.5),
                percentile(0.99), latencies.back());
    std::printf("peak memory MiB: %.1f (goal: <= 150)\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    form.close();
    return 0;
}
