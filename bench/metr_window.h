// The real Z210_Metr window for the bench programs: Qt on its offscreen platform with a screen the
// program accepts, a simulated bench, a settings file in a temporary folder, every dialog
// recorded, and the start-up timed up to the configured device.
#pragma once

#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>
#include <string>

#include "Z210mainform.h"
#include "main_form_probe.h"
#include "dialog_recorder.h"
#include "sim_bench.h"

namespace z210bench {

// The offscreen platform with a 1920 x 1080 screen, unless QT_QPA_PLATFORM is set; create it
// before the QApplication and keep it while the application lives.
class OffscreenScreen {
public:
    OffscreenScreen();

private:
    QTemporaryFile file_;
};

class MetrWindow {
public:
    // Installs the bench and writes the settings file (UTF-8 text, stored in Windows-1251), then
    // creates the window.
    MetrWindow(const z210sim::BenchSetup& bench, const std::string& settings);

    // Requests the initialization with settings loading and waits until the device is configured
    // and the thread has ended. False after 20 s or when the device was not configured.
    bool Init();
    // In ms: from the construction of the window to the configured device; from the request of
    // the initialization to the configured device; and from that request to the end of the
    // initialization thread (settings applied, window unlocked).
    double StartupMs() const { return startupMs_; }
    double InitMs() const { return initMs_; }
    double ReadyMs() const { return readyMs_; }

    z210::TMainForm& Form() { return *form_; }
    const z210test::DialogRecorder& Dialogs() const { return dialogs_; }

private:
    QTemporaryDir dir_;
    z210test::DialogRecorder dialogs_;
    int64_t constructedNs_ = 0;  // steady clock, when the window's construction began
    std::unique_ptr<z210::TMainForm> form_;
    double startupMs_ = 0;
    double initMs_ = 0;
    double readyMs_ = 0;
};

}  // namespace z210bench
