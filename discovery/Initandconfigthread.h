// TInitAndConfigThread brings the program from no device to a configured device with its settings
// shown: it locks the window, opens (or creates) the settings file, chooses the serial to open,
// restores the window position, discovers, opens and configures the device, shows the status,
// applies the settings and unlocks the window. Steps that touch controls run on the GUI thread
// through the synchronized call; only the first error of a run is shown. It frees itself.
#pragma once

#include <QString>

#include <memory>

#include "init_window.h"
#include "worker_thread.h"

namespace z210 {

class TInitAndConfigThread : public WorkerThread {
public:
    // Pauses between the steps, as the run has always been paced.
    static constexpr int kFirstPauseMs = 50;
    static constexpr int kStepPauseMs = 100;

    TInitAndConfigThread(InitWindow& window, int mode, bool loadSettings);

    int Mode() const { return mode_; }
    bool LoadSettings() const { return loadSettings_; }

protected:
    void Execute() override;

private:
    void Steps();
    void BeginInit();
    bool OpenSettingsFile();
    void RestoreWindowPosition();
    bool DiscoverAndOpen();
    bool ConfigureDevice();
    void ShowStatus(bool final);
    void ApplySettings();
    void EndInit();
    // Shows ErrorText in the styled dialog unless an error was shown in this run already.
    void ShowInitError();
    void Fail(const QString& text);
    static void Pause(int ms);

    InitWindow& window_;
    int mode_;
    bool loadSettings_;
    QString serial_;
    QString deviceTypeName_;
    bool errorShown_ = false;
    QString errorText_;
    std::unique_ptr<IniFile> settings_;
};

}  // namespace z210
