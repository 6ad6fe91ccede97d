// What the desktop knows the program by: its name, version, icon and desktop entry.
#pragma once

#include <QIcon>

namespace z210 {

// The sizes the build renders app/icon/z210_metr.svg at, into the program's resources.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon of every window of the program, from those renderings.
QIcon ProgramIcon();

// Sets the application's name "Z210_Metr", its version, its window icon and the name of its
// desktop entry (which Wayland desktops match the windows with). Needs a QApplication.
void SetProgramIdentity();

}  // namespace z210
