// TInitAndConfigThread brings the program from no device to a configured device with its settings
// shown: it locks the window, opens (or creates) the settings file, chooses the serial to open,
// restores the window position, discovers, opens and configures the device, shows the status,
// applies the settings and unlocks the window. Steps that touch controls run on the GUI thread
// through the synchronized call; only the first error of a run is shown. It frees itself.
#pragma once

#include <QString>

#include <cstddef>
#include <memory>

#include "init_mode.h"
#include "init_window.h"
#include "worker_thread.h"

namespace z210 {

class TInitAndConfigThread : public WorkerThread {
public:
    // Pauses between the steps, so each step's change shows before the next one starts.
    static constexpr int kFirstPauseMs = 50;
    static constexpr int kStepPauseMs = 100;

    TInitAndConfigThread(InitWindow& window, InitMode mode, bool loadSettings);

    InitMode Mode() const { return mode_; }
    bool LoadSettings() const { return loadSettings_; }

protected:
    void Execute() override;

private:
    void Steps();
    void BeginInit();
    bool OpenSettingsFile();
    void RestoreWindowPosition();
    // Fills the device list, selects the serial to open (else the first entry) and opens it; the
    // session's state says whether that worked.
    void DiscoverAndOpen();
    // Closes and reopens the device DiscoverAndOpen selected and sets up its clocking; the
    // session's state becomes Configured when nothing failed.
    void ConfigureDevice();
    void ShowStatus(bool final);
    void ApplySettings();
    void EndInit();
    // Shows ErrorText in the styled dialog unless an error was shown in this run already.
    void ShowInitError();
    // The styled dialog of this thread (GUI thread).
    static void ShowInitMessage(const QString& text);
    void Fail(const QString& text);
    static void Pause(int ms);

    InitWindow& window_;
    InitMode mode_;
    bool loadSettings_;
    QString serial_;
    size_t selected_ = 0;  // the list entry DiscoverAndOpen selected (the list stays locked until EndInit)
    DeviceKind deviceKind_ = DeviceKind::None;  // of the selected entry, once ConfigureDevice reached it
    bool errorShown_ = false;
    QString errorText_;
    std::unique_ptr<IniFile> settings_;
};

}  // namespace z210
