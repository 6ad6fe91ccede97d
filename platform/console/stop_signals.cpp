#include "stop_signals.h"

#include <unistd.h>

#include <csignal>

namespace z210 {

namespace {

// The request the handler raises: set before the handlers are installed, cleared after they are
// removed.
std::atomic<StopRequest*> target{nullptr};
struct sigaction previousInt, previousTerm, previousHup, previousPipe;

extern "C" void RaiseStop(int signalNumber) {
    if (StopRequest* request = target.load()) {
        request->signal.store(signalNumber);
        request->raised.store(true);
    }
}

void Install(int signalNumber, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, previous);
}

}  // namespace

StopSignals::StopSignals(StopRequest& request) {
    target.store(&request);
    Install(SIGINT, RaiseStop, &previousInt);
    Install(SIGTERM, RaiseStop, &previousTerm);
    Install(SIGHUP, RaiseStop, &previousHup);
    Install(SIGPIPE, SIG_IGN, &previousPipe);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGHUP, &previousHup, nullptr);
    sigaction(SIGPIPE, &previousPipe, nullptr);
    target.store(nullptr);
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace z210
