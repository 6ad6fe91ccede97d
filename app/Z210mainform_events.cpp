// TMainForm: the window's own events and the application hooks - show, first resize, close, the
// Escape key, activation and the mouse wheel over the channel area.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "Z210mainform.h"

namespace z210 {

bool TMainForm::event(QEvent* e) {
    if (const WindowMessage* message = AsWindowMessage(e))
        if (threads_ && threads_->HandleWindowMessage(*message)) return true;
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        SetApplicationActive(e->type() == QEvent::WindowActivate);
    return QWidget::event(e);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        return EscapeShortcut();
    if (e->type() == QEvent::Wheel && watched == AdcIndividualParsLMDScrollBox->viewport()) {
        QScrollBar* bar = AdcIndividualParsLMDScrollBox->verticalScrollBar();
        if (!bar->isVisible()) return false;
        const int notch = static_cast<QWheelEvent*>(e)->angleDelta().y() > 0 ? -1 : 1;
        bar->setValue(bar->value() + notch * bar->singleStep());
        AdcIndividualParsLMDScrollBox->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

bool TMainForm::EscapeShortcut() {
    if (UiBusy || Flags.InitThreadRunning.load()) {
        UiBusy = false;
        return true;
    }
    if (!Flags.RunEnded.load()) StopThreads();
    return false;
}

void TMainForm::SetApplicationActive(bool active) {
    if (Multimeter) Multimeter->SetApplicationActive(active);
}

void TMainForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (UiBusy || ShowState != 1) return;
    UiBusy = true;
    ShowState = 2;
    UiBusy = false;
    // Qt delivers a window's first resize before it is shown: the first resize after showing is
    // the next turn of the event loop.
    QTimer::singleShot(0, this, [this] { FirstShownResize(); });
}

void TMainForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FirstShownResize();
}

void TMainForm::FirstShownResize() {
    if (UiBusy || ShowState != 2) return;
    UiBusy = true;
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    move(x(), (shown->availableGeometry().height() - frameGeometry().height()) / 2);
    ShowState = 3;
    RequestInitThread(1, true);
    UiBusy = false;
}

void TMainForm::closeEvent(QCloseEvent* e) {
    FormClose();
    QWidget::closeEvent(e);
}

void TMainForm::FormClose() {
    if (UiBusy) return;
    UiBusy = true;
    Saving->SaveAtClose();
    SettingsFile.reset();
    StopThreads();
    session_.Release();
    UiBusy = false;
}

}  // namespace z210
