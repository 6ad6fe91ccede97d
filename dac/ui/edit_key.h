// A key event of the generator's edits in the form the entry rules take it.
#pragma once

#include "dac/core/voltage_text.h"

class QKeyEvent;

namespace z210 {

// Enter, Backspace and Delete by their keys; any other key that types text is a Character (its
// first character, control characters such as Ctrl+V included); keys that type nothing, and Tab,
// Backtab and Escape, which move the focus or belong to the window, are Other.
EditKey EditKeyOf(const QKeyEvent& event);

// Whether the edit's key-press handler sees the key: keys that type a character, Backspace and
// Enter do; Delete and keys that type nothing reach only the key-down handler.
bool TypesCharacter(EditKey key);

}  // namespace z210
