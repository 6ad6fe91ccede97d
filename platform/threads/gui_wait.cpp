#include "gui_wait.h"

#include <QCoreApplication>
#include <QThread>

namespace z210 {

void WaitUntil(const std::function<bool()>& condition) {
    while (!condition()) {
        QThread::msleep(kWaitStepMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace z210
