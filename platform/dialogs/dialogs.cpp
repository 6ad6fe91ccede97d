#include "dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace z210 {

namespace {

QMessageBox::Icon IconOf(DialogKind kind) {
    switch (kind) {
        case DialogKind::Warning: return QMessageBox::Warning;
        case DialogKind::Error: return QMessageBox::Critical;
        case DialogKind::Question: return QMessageBox::Question;
        case DialogKind::Information: return QMessageBox::Information;
        case DialogKind::None: break;
    }
    return QMessageBox::NoIcon;
}

DialogButton ShowMessageBox(const DialogRequest& request) {
    QMessageBox box(IconOf(request.kind), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::pair<DialogButton, QMessageBox::StandardButton> standard[] = {
        {kButtonOk, QMessageBox::Ok}, {kButtonCancel, QMessageBox::Cancel},
        {kButtonYes, QMessageBox::Yes}, {kButtonNo, QMessageBox::No}};
    std::map<QAbstractButton*, DialogButton> answers;
    for (const auto& [button, qtButton] : standard) {
        if (!(request.buttons & button)) continue;
        QPushButton* shown = box.addButton(qtButton);
        if (const auto caption = request.captions.find(button); caption != request.captions.end())
            shown->setText(caption->second);
        answers[shown] = button;
    }
    box.exec();
    const auto answer = answers.find(box.clickedButton());
    return answer == answers.end() ? kButtonNone : answer->second;
}

DialogHandler& Handler() {
    static DialogHandler handler = ShowMessageBox;
    return handler;
}

}  // namespace

DialogButton ShowDialog(const DialogRequest& request) { return Handler()(request); }

ScopedDialogHandler::ScopedDialogHandler(DialogHandler handler) : previous_(std::exchange(Handler(), std::move(handler))) {}

ScopedDialogHandler::~ScopedDialogHandler() { Handler() = std::move(previous_); }

}  // namespace z210
