/*
 * Decides where Z210_Metr.ini lives. RunsInstalled recognises an install prefix from the folder's
 * path and a marker file. ChooseSettingsLocation turns three yes/no facts into a location.
 * SettingsFilePath gathers those facts from the file system and returns the chosen path.
 */
#include "settings_path.h"

#include <QDir>
#include <QFileInfo>

namespace z210::settings {

bool RunsInstalled(const QString& executableDir, const InstallLayout& layout) {
    const QString folder = QDir::cleanPath(executableDir);
    const QString programFolder = QDir::cleanPath(layout.programFolder);
    // The '/' before programFolder makes only a whole folder name match: with "bin", "/usr/bin"
    // passes and "/opt/xbin" does not. An empty or absolute programFolder never counts as
    // installed.
    if (programFolder.isEmpty() || QDir::isAbsolutePath(programFolder) || !folder.endsWith(QLatin1Char('/') + programFolder))
        return false;
    // chopped drops programFolder and its slash: "/usr/bin" becomes "/usr", and the marker is then
    // looked for as "/usr/" + marker.
    const QString prefix = folder.chopped(programFolder.size() + 1);
    return QFileInfo(prefix + QLatin1Char('/') + layout.marker).isFile();
}

SettingsLocation ChooseSettingsLocation(bool installed, bool fileExistsBesideProgram, bool programFolderWritable) {
    // An installed program goes to the user folder whatever the other two facts say.
    if (installed) return SettingsLocation::UserFolder;
    return fileExistsBesideProgram || programFolderWritable ? SettingsLocation::BesideProgram
                                                            : SettingsLocation::UserFolder;
}

QString UserSettingsFilePath() {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored, following the XDG base directory rules.
    if (configHome.isEmpty() || !QDir::isAbsolutePath(configHome)) configHome = QDir::homePath() + QLatin1String("/.config");
    return configHome + QLatin1String("/Z210_Metr/") + QLatin1String(kSettingsFileName);
}

QString SettingsFilePath(const QString& executableDir, const InstallLayout& layout, FolderCreation creation) {
    const QString besideProgram = executableDir + QLatin1Char('/') + QLatin1String(kSettingsFileName);
    if (ChooseSettingsLocation(RunsInstalled(executableDir, layout), QFileInfo::exists(besideProgram),
                               QFileInfo(executableDir).isWritable()) == SettingsLocation::BesideProgram)
        return besideProgram;
    const QString path = UserSettingsFilePath();
    // mkpath also makes missing parent folders; the path is returned whether or not the folder
    // could be made.
    if (creation == FolderCreation::Create) QDir().mkpath(QFileInfo(path).path());
    return path;
}

}  // namespace z210::settings
