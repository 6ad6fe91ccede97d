#include "settings_path.h"

#include <QDir>
#include <QFileInfo>

namespace z210::settings {

SettingsLocation ChooseSettingsLocation(bool fileExistsBesideProgram, bool programFolderWritable) {
    return fileExistsBesideProgram || programFolderWritable ? SettingsLocation::BesideProgram
                                                            : SettingsLocation::UserFolder;
}

QString SettingsFilePath(const QString& executableDir) {
    const QString besideProgram = executableDir + QLatin1Char('/') + QLatin1String(kSettingsFileName);
    if (ChooseSettingsLocation(QFileInfo::exists(besideProgram), QFileInfo(executableDir).isWritable()) ==
        SettingsLocation::BesideProgram)
        return besideProgram;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || !QDir::isAbsolutePath(configHome)) configHome = QDir::homePath() + QLatin1String("/.config");
    const QString folder = configHome + QLatin1String("/Z210_Metr");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QLatin1String(kSettingsFileName);
}

}  // namespace z210::settings
