// Saving the settings: "Сохранить", the menu items for the current and the default settings, the
// auto-save box and the save at close. A save captures what the window shows, writes every key
// of it in one edit and replaces the file once, so a failing save leaves the previous file whole.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "busy_guard.h"
#include "ini_file.h"
#include "settings_table.h"
#include "settings_values.h"
#include "settings_writer.h"

class QCheckBox;
class QPushButton;

namespace z210::settings {

// What saving needs of the window.
class SettingsWindow {
public:
    virtual ~SettingsWindow() = default;
    virtual BusyState& Busy() = 0;
    virtual QString SettingsFilePath() const = 0;
    // The values the window shows now.
    virtual SettingsValues CurrentSettings() const = 0;
    // Whether a key saved only while its control is enabled is written now.
    virtual bool ControlEnabled(const SettingRow& row, int index) const = 0;
};

class SettingsSaving : public QObject {
public:
    SettingsSaving(SettingsWindow& window, QCheckBox* autoSave, QPushButton* saveButton);

    void AutoSaveSettingsLMDCheckBoxChange();
    void SaveSettingsButtonClick();
    void SaveCurrentSettingsClick();
    void SaveDefaultSettingsClick();
    // Saves into the file at path, keeping the new file object; failures are reported.
    void SaveIniFile(const QString& path);
    // The save of a closing window, only with auto-save on; the file object is let go.
    void SaveAtClose();
    // Whether a save or the default settings left a file object open.
    bool HoldsFile() const { return file_ != nullptr; }

private:
    SettingsWindow& window_;
    std::unique_ptr<IniFile> file_;
    QCheckBox* autoSave_;
    QPushButton* saveButton_;
};

}  // namespace z210::settings
