// What the initialization-and-configuration thread needs of the main window: its device session
// and the steps that touch controls. The steps are called on the GUI thread only.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "device_session.h"
#include "ini_file.h"

namespace z210 {

class InitWindow {
public:
    virtual ~InitWindow() = default;

    // The window's device session: the thread's only way to the device, used from either thread.
    virtual DeviceSession& Session() = 0;
    virtual QString CaptionTemplate() const = 0;
    // Raised by the thread when it starts; the window clears it when the thread has ended.
    virtual void MarkInitThreadRunning() = 0;

    // Controls.
    virtual void DisablePopupAutoShow() = 0;
    // Page control disabled, hourglass cursor, page 0 selected, start panel hidden.
    virtual void LockForInit() = 0;
    // Everything in the device group box and the main panel disabled.
    virtual void DisableDeviceAndMainControls() = 0;
    virtual QString SettingsFilePath() const = 0;
    virtual void SetDeviceList(const QStringList& entries, int selected) = 0;
    virtual int SelectedDevice() const = 0;
    virtual void ShowCaption(const QString& caption) = 0;
    virtual void ShowStatusLed(const QColor& color, const QString& hint) = 0;
    // Moves the window to the saved top and left (-1 keeps that coordinate); a position that
    // leaves the title area off the available screens gives the window centred on the primary one.
    virtual void MoveWindowTo(int top, int left) = 0;
    // Applies the settings file to the pages (the device part only for a configured device);
    // false when it fails.
    virtual bool ReadSettingsFile(IniFile* settings, bool loadSettings) = 0;
    // EndInit's control steps for the device state (the run controls only for a configured
    // device); the cursor is restored.
    virtual void UnlockAfterInit(DeviceState state) = 0;
};

}  // namespace z210
