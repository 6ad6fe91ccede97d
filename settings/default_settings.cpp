/*
 * Writes the default keys of the application, discovery and device sections into an ini file, and
 * creates that file object for a named path. Each writer edits first and flushes after.
 * CreateDefaultIniFile stops at the first failing step and reports it in a dialog.
 */
#include "default_settings.h"

#include "dialogs.h"
#include "settings_writer.h"

namespace z210::settings {

namespace {

bool Fail(const QString& text) {
    ShowDialog({QStringLiteral("ОШИБКА CreateDefaultIniFile()!"), text, DialogKind::Information, kButtonOk, {}});
    return false;
}

}  // namespace

bool WriteDefaultAppSettings(IniFile* file) {
    // The && chain flushes only after the edit callback returned true. A null file gives false
    // before anything is touched.
    return file && file->Edit([](IniEdit& edit) {
        return WriteDefaults(edit, Section::App) && WriteDefaults(edit, Section::Discovery);
    }) && file->Flush();
}

bool WriteDefaultDeviceSettings(IniFile* file) {
    return file && file->Edit([](IniEdit& edit) { return WriteDefaults(edit, Section::Device); }) && file->Flush();
}

bool CreateDefaultIniFile(std::unique_ptr<IniFile>& settingsFile, const QString& fileName) {
    // The old object is released first, so after an empty name or a failed creation the caller
    // holds no file object.
    settingsFile.reset();
    if (fileName.isEmpty()) return Fail(QStringLiteral("Неправильное название файла штатных настроек!"));
    settingsFile = IniFile::Create(fileName);
    if (!settingsFile)
        return Fail(QStringLiteral("Не могу создать файл штатных настроек '") + fileName + QStringLiteral("'!"));
    if (!WriteDefaultAppSettings(settingsFile.get()))
        return Fail(QStringLiteral("Не могу создать файл обычных настроек для приложения!"));
    if (!WriteDefaultDeviceSettings(settingsFile.get()))
        return Fail(QStringLiteral("Не могу создать файл обычных настроек для модуля!"));
    return true;
}

}  // namespace z210::settings
