/*
 * Builds a Z210_Metr main form on a simulated bench and times its start-up. The constructor
 * installs the bench and writes the settings file into a temporary folder, creates the form, and
 * then points the form at that file. Init requests device discovery and polls until the init
 * thread has both started and ended. It records the first moment the session reports a configured
 * device.
 */
#include "metr_window.h"

#include <chrono>

#include "ini_test_support.h"
#include "offscreen_screen.h"
#include "sim_library.h"
#include "start_stop_cycles.h"

namespace z210bench {

namespace {

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

OffscreenScreen::OffscreenScreen() { z210test::UseOffscreenScreen(file_); }

MetrWindow::MetrWindow(const z210sim::BenchSetup& bench, const std::string& settings) {
    z210sim::InstallBench(bench);
    const QString path = dir_.filePath(QStringLiteral("Z210_Metr.ini"));
    z210test::WriteAll(path, z210test::Cp1251(settings.c_str()));
    // Taken just before the form is created, so StartupMs includes the form's own construction.
    constructedNs_ = NowNs();
    form_ = std::make_unique<z210::TMainForm>();
    form_->SetSettingsPath(path);
}

bool MetrWindow::Init() {
    const int64_t requestedNs = NowNs();
    bool started = false;
    const auto configured = [&] { return form_->Session().State() == z210::DeviceState::Configured; };
    int64_t configuredNs = 0;
    form_->RequestInitThread(z210::InitMode::DiscoverDevice, true);
    z210test::WaitFor(
        [&] {
            // Only the first poll that sees Configured sets the time, so a later state does not
            // move it.
            if (!configuredNs && configured()) configuredNs = NowNs();
            // Latched: right after the request the flag may still be false, so an end is accepted
            // only once the thread was seen running.
            started = started || z210::Probe(*form_).Flags().InitThreadRunning.load();
            return started && !z210::Probe(*form_).Flags().InitThreadRunning.load();
        },
        20000);
    const int64_t endedNs = NowNs();
    // Fails on a timeout, which leaves the thread running or never seen, and on a device that
    // never reached Configured; the three times are then left at 0.
    if (!configuredNs || !started || z210::Probe(*form_).Flags().InitThreadRunning.load()) return false;
    startupMs_ = static_cast<double>(configuredNs - constructedNs_) / 1e6;
    initMs_ = static_cast<double>(configuredNs - requestedNs) / 1e6;
    readyMs_ = static_cast<double>(endedNs - requestedNs) / 1e6;
    return true;
}

}  // namespace z210bench
