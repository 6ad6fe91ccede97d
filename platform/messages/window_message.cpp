/*
 * Carries a WindowMessage in a Qt event whose type is registered once. Posting puts the event on
 * the window's queue; AsWindowMessage knows the event by that type.
 */
#include "window_message.h"

#include <QCoreApplication>

namespace z210 {

namespace {

const QEvent::Type kWindowMessageType = static_cast<QEvent::Type>(QEvent::registerEventType());

class WindowMessageEvent final : public QEvent {
public:
    explicit WindowMessageEvent(const WindowMessage& message) : QEvent(kWindowMessageType), message_(message) {}
    const WindowMessage& Message() const { return message_; }

private:
    WindowMessage message_;
};

}  // namespace

void PostWindowMessage(QObject* window, const WindowMessage& message) {
    QCoreApplication::postEvent(window, new WindowMessageEvent(message));
}

const WindowMessage* AsWindowMessage(const QEvent* event) {
    if (!event || event->type() != kWindowMessageType) return nullptr;
    // The pointer is into the event and lives only as long as it does.
    return &static_cast<const WindowMessageEvent*>(event)->Message();
}

}  // namespace z210
