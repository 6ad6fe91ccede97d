/*
 * Sets the shared running flag, then idles until termination is requested.
 */
#include "flag_worker.h"

#include <QThread>

#include "gui_wait.h"

namespace z210 {

void FlagWorker::Execute() {
    running_.store(true);
    while (!Terminated()) PauseUnlessTerminated(kWaitStepMs);
}

}  // namespace z210
