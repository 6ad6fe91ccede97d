// Where Z210_Metr.ini lives.
#pragma once

#include <QString>

namespace z210::settings {

inline constexpr const char* kSettingsFileName = "Z210_Metr.ini";

// What an installed program's prefix holds, both paths relative to the prefix: the folder of the
// programs ("bin") and a file the install rules lay out beside it (the desktop entry).
struct InstallLayout {
    QString programFolder;
    QString marker;
};

// Whether the program runs installed: its folder is PREFIX/programFolder and PREFIX/marker is a
// file. A build tree and a folder the program was copied into (portable) have no such marker.
bool RunsInstalled(const QString& executableDir, const InstallLayout& layout);

enum class SettingsLocation { BesideProgram, UserFolder };

// An installed program keeps its settings per user, always: a file beside it is not used (its folder
// belongs to the system, and a file root left there would be every user's). Otherwise a file beside
// the executable is the settings file whenever it exists - read-only too: reading works, and a save
// fails and says so; without it, the file is created beside the executable when that folder can be
// written, else in the per-user folder.
SettingsLocation ChooseSettingsLocation(bool installed, bool fileExistsBesideProgram, bool programFolderWritable);

// The per-user file: $XDG_CONFIG_HOME/Z210_Metr/Z210_Metr.ini, or ~/.config/Z210_Metr/Z210_Metr.ini
// when that variable is unset or not an absolute path.
QString UserSettingsFilePath();

enum class FolderCreation { Create, Leave };

// The path ChooseSettingsLocation picks: executableDir + "/Z210_Metr.ini" or UserSettingsFilePath()
// (its folder created when missing, with FolderCreation::Create).
QString SettingsFilePath(const QString& executableDir, const InstallLayout& layout,
                         FolderCreation creation = FolderCreation::Create);

}  // namespace z210::settings
