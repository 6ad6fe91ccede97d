/*
 * Translates a Qt key event into the entry rules' EditKey, and says which kinds reach the edit's
 * key-press handler. Named keys are matched first; any other key is judged by the text it types.
 */
#include "dac/ui/edit_key.h"

#include <QKeyEvent>

namespace z210 {

EditKey EditKeyOf(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return {KeyKind::Enter, 0};
        case Qt::Key_Backspace: return {KeyKind::Backspace, 0};
        case Qt::Key_Delete: return {KeyKind::Delete, 0};
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape: return {KeyKind::Other, 0};
        default: break;
    }
    const QString text = event.text();
    if (text.isEmpty()) return {KeyKind::Other, 0};
    // Only the first UTF-16 unit of the typed text is kept, so text of several characters yields
    // just its first one.
    return {KeyKind::Character, text.front().unicode()};
}

bool TypesCharacter(EditKey key) {
    return key.kind == KeyKind::Character || key.kind == KeyKind::Backspace || key.kind == KeyKind::Enter;
}

}  // namespace z210
