// TMainForm: the window's own events and the application hooks - show, first resize, close, the
// Escape key, activation and the mouse wheel over the channel area.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include "Z210mainform.h"

namespace z210 {

bool TMainForm::event(QEvent* e) {
    if (const WindowMessage* message = AsWindowMessage(e))
        if (run_ && run_->HandleWindowMessage(*message)) return true;
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        SetApplicationActive(e->type() == QEvent::WindowActivate);
    return QWidget::event(e);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        return EscapeShortcut();
    if (e->type() == QEvent::Wheel && multimeter_ &&
        multimeter_->ScrollChannelArea(watched, static_cast<QWheelEvent*>(e)->angleDelta().y()))
        return true;
    return QWidget::eventFilter(watched, e);
}

bool TMainForm::EscapeShortcut() {
    if (busy_.IsSet() || flags_.InitThreadRunning.load()) {
        busy_.Clear();
        return true;
    }
    if (!flags_.RunEnded.load()) StopThreads();
    return false;
}

void TMainForm::SetApplicationActive(bool active) {
    if (multimeter_) multimeter_->SetApplicationActive(active);
}

void TMainForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (busy_.IsSet() || showState_ != ShowState::Built) return;
    showState_ = ShowState::Shown;
    // Qt delivers a window's first resize before it is shown: the first resize after showing is
    // the next turn of the event loop.
    QTimer::singleShot(0, this, [this] { FirstShownResize(); });
}

void TMainForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FirstShownResize();
}

void TMainForm::FirstShownResize() {
    if (busy_.IsSet() || showState_ != ShowState::Shown) return;
    const BusyGuard busy(busy_);
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    move(x(), (shown->availableGeometry().height() - frameGeometry().height()) / 2);
    showState_ = ShowState::Placed;
    RequestInitThread(InitMode::DiscoverDevice, true);
}

void TMainForm::closeEvent(QCloseEvent* e) {
    FormClose();
    QWidget::closeEvent(e);
}

void TMainForm::FormClose() {
    HandleGuarded(busy_, [this] {
        saving_->SaveAtClose();
        StopThreads();
        session_.Release();
    });
}

}  // namespace z210
