// The program's entry steps: the application title and icon, the screen check and the display of an
// exception that escapes start-up or the message loop.
#pragma once

#include <QSize>

#include <functional>

namespace z210 {

inline constexpr QSize kSmallestScreen{1280, 768};

// At least 1280 x 768 (exactly 1280 x 768 is accepted).
bool ScreenLargeEnough(QSize screen);

// Sets the program's identity (title "Z210_Metr", version, icon, desktop entry); when the screen
// is large enough, runs runWindow (create the main window and run the message loop); otherwise
// shows "Разрешение монитора должно быть не ниже 1280x768!". An exception escaping runWindow is shown (an unknown one with an empty text).
// Returns 0 in every case. Needs a QApplication.
int RunEntry(QSize screen, const std::function<void()>& runWindow);

}  // namespace z210
