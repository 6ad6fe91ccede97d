/*
 * Marks itself running, then sleeps in steps until termination is requested.
 */
#include "flag_worker.h"

#include <QThread>

#include "gui_wait.h"

namespace z210 {

void FlagWorker::Execute() {
    running_.store(true);
    while (!Terminated()) QThread::msleep(kWaitStepMs);
}

}  // namespace z210
