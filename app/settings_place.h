// Where the running Z210_Metr keeps its settings: beside it in a build tree or a portable folder,
// per user when it runs from an installed prefix (told by the layout the install rules lay out).
#pragma once

#include <QString>

#include "settings_path.h"

namespace z210 {

// PREFIX/bin and PREFIX/share/applications/<desktop entry>, as this build installs them.
settings::InstallLayout MetrInstallLayout();

// The settings file of the running program. Needs a QCoreApplication (for the program's folder).
QString MetrSettingsFilePath(settings::FolderCreation creation);

}  // namespace z210
