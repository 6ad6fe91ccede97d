/*
 * Locates the running program's settings file. The install layout is built from the build's
 * configured bin and desktop-entry paths.
 */
#include "settings_place.h"

#include <QCoreApplication>

namespace z210 {

settings::InstallLayout MetrInstallLayout() {
    return {QStringLiteral(Z210_INSTALL_BINDIR),
            QStringLiteral(Z210_INSTALL_DATADIR "/applications/" Z210_METR_APP_ID ".desktop")};
}

QString MetrSettingsFilePath(settings::FolderCreation creation) {
    // The layout is compared against the program's own folder, so this needs a QCoreApplication.
    return settings::SettingsFilePath(QCoreApplication::applicationDirPath(), MetrInstallLayout(), creation);
}

}  // namespace z210
