/*
 * Runs the program's entry steps. It first sets the program identity, then runs the window only
 * when the screen meets kSmallestScreen and otherwise shows an error dialog. Any exception becomes
 * an error dialog, and the return value is always 0.
 */
#include "entry.h"

#include <exception>

#include "dialogs.h"
#include "program_identity.h"

namespace z210 {

// Both dimensions must meet the minimum. For example, 1366x700 fails on height alone.
bool ScreenLargeEnough(QSize screen) {
    return screen.width() >= kSmallestScreen.width() && screen.height() >= kSmallestScreen.height();
}

int RunEntry(QSize screen, const std::function<void()>& runWindow) {
    try {
        SetProgramIdentity();
        if (ScreenLargeEnough(screen)) {
            runWindow();
        } else {
            ShowDialog({QStringLiteral("Ошибка!!!"), QStringLiteral("Разрешение монитора должно быть не ниже 1280x768!"),
                        DialogKind::None, kButtonOk, {}});
        }
    } catch (const std::exception& e) {
        // Exceptions thrown by the identity setup or by the window both end here. what() is read
        // as UTF-8, and anything that is not a std::exception gets an empty message.
        ShowDialog({QStringLiteral("Z210_Metr"), QString::fromUtf8(e.what()), DialogKind::Error, kButtonOk, {}});
    } catch (...) {
        ShowDialog({QStringLiteral("Z210_Metr"), QString(), DialogKind::Error, kButtonOk, {}});
    }
    return 0;
}

}  // namespace z210
