#include "entry_state.h"

#include <QLineEdit>

namespace z210 {

namespace {

const QColor kUnconfirmed(255, 0, 0);
const QColor kConfirmed(0, 0, 0);

}  // namespace

// The colour of an enabled field; a disabled one keeps the style's grey text.
void SetEntryUnconfirmed(QLineEdit* edit, bool unconfirmed) {
    QPalette palette = edit->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text, unconfirmed ? kUnconfirmed : kConfirmed);
    edit->setPalette(palette);
}

bool IsEntryUnconfirmed(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Active, QPalette::Text) == kUnconfirmed;
}

}  // namespace z210
