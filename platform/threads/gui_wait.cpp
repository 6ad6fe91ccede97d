#include "gui_wait.h"

#include <QCoreApplication>
#include <QThread>

namespace z210 {

void WaitUntil(const std::function<bool()>& condition) {
    if (condition()) return;
    // What is already pending (a worker's completion notification, say) needs no sleep first.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (!condition()) {
        QThread::msleep(kWaitStepMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace z210
