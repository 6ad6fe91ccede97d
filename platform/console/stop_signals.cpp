/*
 * Routes SIGINT, SIGTERM and SIGHUP through RaiseStop into TakeStopSignal, acting on the
 * StopRequest published in target; SIGPIPE and SIGXFSZ are ignored. The previous actions are kept
 * in file-level variables, which is why only one StopSignals may live at a time.
 */
#include "stop_signals.h"

#include <unistd.h>

#include <csignal>
#include <ctime>

namespace z210 {

namespace {

// The request the handler raises: set before the handlers are installed, cleared after they are
// removed.
std::atomic<StopRequest*> target{nullptr};
struct sigaction previousInt, previousTerm, previousHup, previousPipe, previousFileSize;

extern "C" void RaiseStop(int signalNumber) {
    StopRequest* request = target.load();
    // On ForceDefault the default action is restored and the signal raised again, so the program
    // ends as that signal would end it.
    if (!request || TakeStopSignal(*request, signalNumber, MonotonicNs()) != StopVerdict::ForceDefault) return;
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void Install(int signalNumber, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns to its stop check
    sigaction(signalNumber, &action, previous);
}

}  // namespace

StopVerdict TakeStopSignal(StopRequest& request, int signalNumber, int64_t nowNs) {
    int none = 0;
    // Only the first signal swaps 0 for its number. The flag is stored last, so a reader that sees
    // raised also sees signal and firstAtNs.
    if (request.signal.compare_exchange_strong(none, signalNumber)) {
        request.firstAtNs.store(nowNs);
        request.raised.store(true);
        return StopVerdict::Requested;
    }
    // For example, a repeat 0.4 s after the first is CountedOnce, and a repeat 1.5 s after it,
    // once the device is stopped, is ForceDefault.
    const bool handling = !request.deviceStopped.load() || nowNs - request.firstAtNs.load() < kRepeatedStopGraceNs;
    return handling ? StopVerdict::CountedOnce : StopVerdict::ForceDefault;
}

int64_t MonotonicNs() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

StopSignals::StopSignals(StopRequest& request) {
    target.store(&request);
    Install(SIGINT, RaiseStop, &previousInt);
    Install(SIGTERM, RaiseStop, &previousTerm);
    Install(SIGHUP, RaiseStop, &previousHup);
    Install(SIGPIPE, SIG_IGN, &previousPipe);
    Install(SIGXFSZ, SIG_IGN, &previousFileSize);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGHUP, &previousHup, nullptr);
    sigaction(SIGPIPE, &previousPipe, nullptr);
    sigaction(SIGXFSZ, &previousFileSize, nullptr);
    target.store(nullptr);
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace z210
