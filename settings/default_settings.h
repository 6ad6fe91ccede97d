// The default ("штатных") settings of Z210_Metr.ini and the writers that put them into a file.
#pragma once

#include <QString>

#include <memory>

#include "ini_file.h"

namespace z210::settings {

// Writes the application and discovery defaults in the file's key order. False without a file
// object or when a write fails.
bool WriteDefaultAppSettings(IniFile* file);
// Writes every key of the device section with its default, in the file's key order.
bool WriteDefaultDeviceSettings(IniFile* file);

// Writes the defaults into the named file (other keys of an existing file stay) and keeps the new
// settings-file object in settingsFile, releasing the one it held. Failures are reported to the
// user through the dialog seam; the result says whether it worked.
bool CreateDefaultIniFile(std::unique_ptr<IniFile>& settingsFile, const QString& fileName);

}  // namespace z210::settings
