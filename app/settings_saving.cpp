/*
 * The constructor connects the auto-save box and the save button. Every save path ends in
 * SaveIniFile, which captures the window's values, writes the application and device halves in one
 * Edit, and reports each half's failure separately. file_ holds the IniFile object of the last
 * save or default creation. Each save replaces it, and SaveAtClose releases it.
 */
#include "settings_saving.h"

#include <QCheckBox>
#include <QPushButton>
#include <QThread>

#include "default_settings.h"
#include "dialogs.h"

namespace z210::settings {

namespace {

// Milliseconds the calling thread sleeps after a save before the button is enabled again.
constexpr unsigned long kSaveButtonPauseMs = 500;

// The window's message, then the file and the system's reason (when there is one).
void ShowSaveFailure(const char* text, const QString& path, const QString& reason) {
    // For example, path settings.ini with reason "denied" gives "Файл settings.ini: denied". With
    // an empty reason it gives just "Файл settings.ini".
    const QString where = QStringLiteral("Файл ") + path + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
    ShowDialog({QStringLiteral("ОШИБКА SaveIniFile()!!!"), QString::fromUtf8(text) + QLatin1Char('\n') + where,
                DialogKind::Information, kButtonOk, {}});
}

}  // namespace

SettingsSaving::SettingsSaving(SettingsWindow& window, QCheckBox* autoSave, QPushButton* saveButton)
    : window_(window), autoSave_(autoSave), saveButton_(saveButton) {
    connect(autoSave_, &QCheckBox::stateChanged, this, [this] { AutoSaveSettingsLMDCheckBoxChange(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { SaveSettingsButtonClick(); });
}

void SettingsSaving::AutoSaveSettingsLMDCheckBoxChange() {
    // The save button is enabled only while auto-save is off.
    HandleGuarded(window_.Busy(), [this] { saveButton_->setEnabled(!autoSave_->isChecked()); });
}

void SettingsSaving::SaveSettingsButtonClick() {
    HandleGuarded(window_.Busy(), [this] {
        // The button stays disabled through the write and the 500 ms sleep.
        saveButton_->setEnabled(false);
        SaveIniFile(window_.SettingsFilePath());
        QThread::msleep(kSaveButtonPauseMs);
        saveButton_->setEnabled(true);
    });
}

void SettingsSaving::SaveCurrentSettingsClick() { SaveSettingsButtonClick(); }

void SettingsSaving::SaveDefaultSettingsClick() { CreateDefaultIniFile(file_, window_.SettingsFilePath()); }

void SettingsSaving::SaveIniFile(const QString& path) {
    std::unique_ptr<IniFile>& file = file_;
    // The previous file object is replaced before writing. A null result makes written false, so
    // both failures are shown with an empty reason.
    file = IniFile::Create(path);
    const SettingsValues values = window_.CurrentSettings();
    const SaveCondition condition = [this](const SettingRow& row, int index) { return window_.ControlEnabled(row, index); };
    bool appSaved = false, deviceSaved = false;
    const bool written = file && file->Edit([&](IniEdit& edit) {
        appSaved = SaveAppSettings(edit, values, condition);
        deviceSaved = SaveDeviceSettings(edit, values, condition);
        // Both halves are always written, since each result is assigned separately. The edit is
        // kept only when both succeed.
        return appSaved && deviceSaved;
    });
    // One replacement of the file carries both halves: when it fails, neither half is saved.
    const QString reason = file ? file->LastError() : QString();
    // A failed edit reports both halves, even a half whose keys were written into the discarded
    // edit.
    if (!written || !appSaved) ShowSaveFailure("Не могу сохранить файл настроек приложения!", path, reason);
    if (!written || !deviceSaved) ShowSaveFailure("Не могу сохранить файл настроек модуля!", path, reason);
}

void SettingsSaving::SaveAtClose() {
    if (autoSave_->isChecked()) SaveIniFile(window_.SettingsFilePath());
    // The file object is released whether or not auto-save wrote.
    file_.reset();
}

}  // namespace z210::settings
