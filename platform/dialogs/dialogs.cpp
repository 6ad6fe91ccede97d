/*
 * Dialogs go through a replaceable handler. ShowDialog calls whatever Handler() holds, by default
 * ShowMessageBox. ShowMessageBox builds a modal QMessageBox with the requested standard buttons,
 * captions and optional styling, and maps the clicked button back to a DialogButton.
 * ShowStyledMessage turns a MessageRequest into a styled DialogRequest. ScopedDialogHandler swaps
 * the handler for its lifetime.
 */
#include "dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace z210 {

namespace {

QMessageBox::Icon IconOf(DialogKind kind) {
    switch (kind) {
        case DialogKind::Warning: return QMessageBox::Warning;
        case DialogKind::Error: return QMessageBox::Critical;
        case DialogKind::Question: return QMessageBox::Question;
        case DialogKind::Information: return QMessageBox::Information;
        case DialogKind::Confirmation: return QMessageBox::Question;
        // None, like any value outside the enum, gives no icon.
        case DialogKind::None: break;
    }
    return QMessageBox::NoIcon;
}

// The styled dialog's look and measurements.
void Style(QMessageBox& box, DialogKind kind, ButtonLayout layout) {
    constexpr int kWidth = 570;
    QFont font = box.font();
    font.setPointSize(12);
    box.setFont(font);
    if (kind == DialogKind::Error)
        box.setStyleSheet(QStringLiteral("QMessageBox { background: #FF8020; } QMessageBox QLabel { color: white; }"));
    else if (kind == DialogKind::Confirmation)
        box.setStyleSheet(QStringLiteral("QMessageBox { background: #CEF9FF; } QMessageBox QLabel { color: black; }"));
    // The message text label is looked up by its object name; when none matches, the label keeps
    // its default layout.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(true);
        label->setMinimumWidth(kWidth - 60);
    }
    const QList<QAbstractButton*> buttons = box.buttons();
    const QFontMetrics metrics(font);
    // With Spread every button is max(100, widest caption + 20) wide; otherwise each is its own
    // caption + 20. Captions 60 and 130 pixels wide give 150 and 150 with Spread, and 80 and 150
    // otherwise.
    int common = 100;
    for (const QAbstractButton* button : buttons) common = std::max(common, metrics.horizontalAdvance(button->text()) + 20);
    for (QAbstractButton* button : buttons) {
        const int width = layout == ButtonLayout::Spread ? common : metrics.horizontalAdvance(button->text()) + 20;
        button->setFixedSize(width, metrics.height() + 15);
    }
    box.setMinimumWidth(kWidth);
    // The box is centred on the active window when there is one; adjustSize runs first so that the
    // box's final size enters the arithmetic.
    if (QWidget* main = QApplication::activeWindow()) {
        box.adjustSize();
        box.move(main->x() + (main->width() - box.width()) / 2, main->y() + (main->height() - box.height()) / 2);
    }
}

DialogButton ShowMessageBox(const DialogRequest& request) {
    QMessageBox box(IconOf(request.kind), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::pair<DialogButton, QMessageBox::StandardButton> standard[] = {
        {kButtonOk, QMessageBox::Ok}, {kButtonCancel, QMessageBox::Cancel},
        {kButtonYes, QMessageBox::Yes}, {kButtonNo, QMessageBox::No}};
    std::map<QAbstractButton*, DialogButton> answers;
    // Buttons are added in the fixed order Ok, Cancel, Yes, No, and answers maps each shown button
    // back to its flag.
    for (const auto& [button, qtButton] : standard) {
        if (!(request.buttons & button)) continue;
        QPushButton* shown = box.addButton(qtButton);
        if (const auto caption = request.captions.find(button); caption != request.captions.end())
            shown->setText(caption->second);
        answers[shown] = button;
    }
    if (request.styled) Style(box, request.kind, request.layout);
    box.exec();
    const auto answer = answers.find(box.clickedButton());
    // No clicked button, or one not in answers, gives kButtonNone.
    return answer == answers.end() ? kButtonNone : answer->second;
}

DialogHandler& Handler() {
    static DialogHandler handler = ShowMessageBox;
    return handler;
}

}  // namespace

DialogButton ShowDialog(const DialogRequest& request) { return Handler()(request); }

DialogButton ShowStyledMessage(const MessageRequest& request, ButtonLayout layout) {
    DialogRequest dialog{request.caption, request.text, request.kind, request.buttons, {}, true, layout};
    // One caption per button, in the order of the buttons.
    size_t next = 0;
    // With buttons Ok and No and captions {"Save", "Drop"}, Ok gets "Save" and No gets "Drop"; any
    // surplus captions are ignored.
    for (DialogButton button : {kButtonOk, kButtonCancel, kButtonYes, kButtonNo})
        if ((request.buttons & button) && next < request.buttonCaptions.size())
            dialog.captions[button] = request.buttonCaptions[next++];
    return ShowDialog(dialog);
}

// std::exchange installs the new handler and keeps the old one for the destructor, so nested
// scopes restore in reverse order.
ScopedDialogHandler::ScopedDialogHandler(DialogHandler handler) : previous_(std::exchange(Handler(), std::move(handler))) {}

ScopedDialogHandler::~ScopedDialogHandler() { Handler() = std::move(previous_); }

}  // namespace z210
