// The real main window on the simulated bench (unpaced), with its settings file in a temporary
// folder and every dialog recorded.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <vector>

#include "Z210mainform.h"
#include "main_form_probe.h"
#include "dialog_recorder.h"
#include "gui_wait.h"
#include "ini_test_support.h"
#include "sim_library.h"

namespace z210test {

class WindowOnBench : public ::testing::Test {
protected:
    explicit WindowOnBench(z210sim::BenchSetup bench = z210sim::DefaultBench()) {
        bench.speed = 0;
        z210sim::InstallBench(bench);
        form_.SetSettingsPath(dir_.filePath(QStringLiteral("Z210_Metr.ini")));
    }
    ~WindowOnBench() override {
        form_.close();
        z210sim::ClearFaults();
    }

    // Requests an initialization run and waits until it has ended.
    bool RunInit(bool loadSettings) {
        form_.RequestInitThread(z210::InitMode::DiscoverDevice, loadSettings);
        return InitEnded();
    }
    // Clicks "Обнаружить" and waits until the discovery it starts has ended.
    bool FindDevices() {
        z210::Probe(form_).FindDeviceLMDButton()->click();
        return InitEnded();
    }
    // Waits until a requested initialization run has started and ended.
    bool InitEnded() {
        bool started = false;
        QElapsedTimer timer;
        timer.start();
        z210::WaitUntil([&] {
            started = started || z210::Probe(form_).Flags().InitThreadRunning.load();
            return (started && !z210::Probe(form_).Flags().InitThreadRunning.load() && z210::Probe(form_).Flags().InitLaunchAllowed.load()) ||
                   timer.elapsed() > 20000;
        });
        return started && !z210::Probe(form_).Flags().InitThreadRunning.load();
    }
    // Writes the settings file (UTF-8 text, stored in Windows-1251).
    void WriteSettings(const char* text) { WriteAll(form_.SettingsFilePath(), Cp1251(text)); }

    QTemporaryDir dir_;
    DialogRecorder recorder_;
    std::vector<z210::DialogRequest>& dialogs_ = recorder_.dialogs;
    z210::TMainForm form_;
};

}  // namespace z210test
