/*
 * A self-pipe for signals. The constructor makes a non-blocking, close-on-exec pipe, publishes its
 * write end in writeEnd, and only then installs WriteSignal, which writes the signal number as one
 * byte. TakeSignal reads one byte back. The destructor restores the previous actions before it
 * closes both ends.
 */
#include "stop_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace z210 {

namespace {

// The write end the handler uses: set before the handlers are installed, cleared after they are
// removed.
std::atomic<int> writeEnd{-1};
struct sigaction previousInt, previousTerm, previousHup, previousPipe;

extern "C" void WriteSignal(int signalNumber) {
    const int end = writeEnd.load();
    if (end < 0) return;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // The write end is non-blocking, so a full pipe drops the byte instead of blocking inside the
    // handler.
    [[maybe_unused]] const ssize_t written = write(end, &byte, 1);
}

void Install(int signalNumber, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, previous);
}

}  // namespace

StopPipe::StopPipe() {
    int ends[2];
    // On failure readEnd_ stays -1 and no handler is installed, so the destructor does nothing.
    if (pipe(ends) != 0) return;
    for (const int end : ends) {
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    readEnd_ = ends[0];
    writeEnd.store(ends[1]);
    Install(SIGINT, WriteSignal, &previousInt);
    Install(SIGTERM, WriteSignal, &previousTerm);
    Install(SIGHUP, WriteSignal, &previousHup);
    Install(SIGPIPE, SIG_IGN, &previousPipe);
}

StopPipe::~StopPipe() {
    if (readEnd_ < 0) return;
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGHUP, &previousHup, nullptr);
    sigaction(SIGPIPE, &previousPipe, nullptr);
    close(writeEnd.exchange(-1));
    close(readEnd_);
}

int StopPipe::TakeSignal() {
    unsigned char byte = 0;
    if (readEnd_ < 0 || read(readEnd_, &byte, 1) != 1) return 0;
    return byte;
}

}  // namespace z210
