/*
 * Registers the program's name, version, desktop entry name and icon with the application. The
 * icon is built from one PNG rendering per size in kIconSizes.
 */
#include "program_identity.h"

#include <QApplication>

#include "command_line.h"

namespace z210 {

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addFile(QStringLiteral(":/z210/icon/z210_metr_%1.png").arg(size), QSize(size, size));
    return icon;
}

void SetProgramIdentity() {
    QApplication::setApplicationName(QStringLiteral("Z210_Metr"));
    QApplication::setApplicationVersion(QString::fromStdString(VersionNumber()));
    QApplication::setDesktopFileName(QStringLiteral(Z210_METR_APP_ID));
    QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace z210
