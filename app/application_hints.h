// The application's hint settings, installed by the main window: shown after 200 ms, pale yellow
// (RGB FFFFA4) in bold Courier New 12, hidden after 2000 ms, kept inside the screen's work area
// (Qt places tool tips inside the screen itself).
#pragma once

class QWidget;

namespace z210 {

inline constexpr int kHintDelayMs = 200;
inline constexpr int kHintHideMs = 2000;

// Sets the application's hint delay, colour and font.
void InstallApplicationHints();
// Gives every control of the window that has a hint the hide time-out.
void ApplyHintTimeout(QWidget* window);

}  // namespace z210
