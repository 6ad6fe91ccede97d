// What the initialization-and-configuration thread needs of the main window: its device members
// and the steps that touch controls. The steps are called on the GUI thread only.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <memory>

#include "ini_file.h"
#include "z210api.h"

namespace z210 {

// Serial numbers of the listed devices: boards first, then modules.
using SerialTable = std::array<Z210_SERIAL, 16>;

class InitWindow {
public:
    virtual ~InitWindow() = default;

    // Device members of the window (the thread also writes DeviceState from its own side).
    virtual Z210_HANDLE& DeviceHandle() = 0;
    virtual SerialTable& SerialList() = 0;
    virtual Z210_DEV_INFO& DeviceInfo() = 0;
    virtual std::atomic<int>& DeviceState() = 0;
    virtual void SetDeviceTypeText(const QString& text) = 0;
    virtual QString CaptionTemplate() const = 0;
    virtual std::atomic<bool>& InitThreadRunning() = 0;

    // Controls.
    virtual void DisablePopupAutoShow() = 0;
    // Page control disabled, hourglass cursor, page 0 selected, start panel hidden.
    virtual void LockForInit() = 0;
    // Everything in the device group box and the main panel disabled.
    virtual void DisableDeviceAndMainControls() = 0;
    virtual QString SettingsFilePath() const = 0;
    virtual void SetDeviceList(const QStringList& entries, int selected) = 0;
    virtual int SelectedDevice() const = 0;
    virtual QString SelectedDeviceText() const = 0;
    virtual void ShowCaption(const QString& caption, const QString& applicationTitle) = 0;
    virtual void ShowStatusLed(const QColor& color, const QString& hint) = 0;
    virtual void MoveWindowTo(int top, int left) = 0;
    // The settings-load operation; false when it fails.
    virtual bool ReadSettingsFile(IniFile* settings, bool loadSettings) = 0;
    // EndInit's control steps for the device state; the cursor is restored.
    virtual void UnlockAfterInit(int deviceState) = 0;
};

}  // namespace z210
