// Numeric entry fields show an entry that has not been confirmed with Enter in red; the start
// button stays disabled while any of them does.
#pragma once

class QLineEdit;

namespace z210 {

void SetEntryUnconfirmed(QLineEdit* edit, bool unconfirmed);
bool IsEntryUnconfirmed(const QLineEdit* edit);

}  // namespace z210
