// Where Z210_Metr.ini lives.
#pragma once

#include <QString>

namespace z210::settings {

inline constexpr const char* kSettingsFileName = "Z210_Metr.ini";

enum class SettingsLocation { BesideProgram, UserFolder };

// A file beside the executable is the settings file whenever it exists - read-only too: reading
// works, and a save fails and says so. Without it, the file is created beside the executable
// when that folder can be written, else in the per-user folder.
SettingsLocation ChooseSettingsLocation(bool fileExistsBesideProgram, bool programFolderWritable);

// The path ChooseSettingsLocation picks: executableDir + "/Z210_Metr.ini", or, for an installed
// program, $XDG_CONFIG_HOME/Z210_Metr/Z210_Metr.ini, else ~/.config/Z210_Metr/Z210_Metr.ini (the
// folder created when missing).
QString SettingsFilePath(const QString& executableDir);

}  // namespace z210::settings
