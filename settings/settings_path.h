// Where Z210_Metr.ini lives.
#pragma once

#include <QString>

namespace z210::settings {

inline constexpr const char* kSettingsFileName = "Z210_Metr.ini";

// Beside the executable (executableDir + "/Z210_Metr.ini") when that folder (and the file, if it
// exists) can be written; otherwise, for an installed program, in the per-user configuration
// folder: $XDG_CONFIG_HOME/Z210_Metr/, else ~/.config/Z210_Metr/ (created when missing).
QString SettingsFilePath(const QString& executableDir);

}  // namespace z210::settings
