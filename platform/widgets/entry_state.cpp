#include "entry_state.h"

#include <QLineEdit>

namespace z210 {

namespace {

const QColor kUnconfirmed(255, 0, 0);
const QColor kConfirmed(0, 0, 0);

}  // namespace

void SetEntryUnconfirmed(QLineEdit* edit, bool unconfirmed) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, unconfirmed ? kUnconfirmed : kConfirmed);
    edit->setPalette(palette);
}

bool IsEntryUnconfirmed(const QLineEdit* edit) { return edit->palette().color(QPalette::Text) == kUnconfirmed; }

}  // namespace z210
