// Qt's offscreen platform with a 1920 x 1080 screen (its default screen of 800 x 800 is smaller
// than the program accepts), unless the environment names a platform already. Call before the
// application object is made; the file must live as long as the application.
#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <QtGlobal>

namespace z210test {

inline void UseOffscreenScreen(QTemporaryFile& screens) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !screens.open()) return;
    screens.write(R"({"screens":[{"name":"s0","x":0,"y":0,"width":1920,"height":1080,)"
                  R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1.0}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.fileName()).toUtf8());
}

}  // namespace z210test
