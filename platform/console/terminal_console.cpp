#include "terminal_console.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "stop_signals.h"

namespace z210 {

namespace {

// How long a lone ESC waits for the rest of an escape sequence. Terminals send a sequence in one
// burst, well within this; a person cannot type the next key this fast.
constexpr int kEscapePauseMs = 30;
// After a stop request, how long a write waits for an output that takes nothing.
constexpr int kStoppedWriteWaitMs = 50;

// Shared with the signal handler, which may only touch these.
StopRequest stopRequest;
std::atomic<bool> terminalSaved{false};
struct termios savedTerminal {};
int savedTerminalFd = -1;

void OnStopSignal(int signalNumber) {
    if (TakeStopSignal(stopRequest, signalNumber, MonotonicNs()) != StopVerdict::ForceDefault) return;
    // Asked again well after the stop was handled: leave the terminal usable and go.
    if (terminalSaved.load()) tcsetattr(savedTerminalFd, TCSANOW, &savedTerminal);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void Install(int signalNumber, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, previous);
}

}  // namespace

TerminalConsole::TerminalConsole(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      inputIsTerminal_(isatty(inputFd) == 1),
      outputIsTerminal_(isatty(outputFd) == 1),
      decoder_(inputIsTerminal_) {
    stopRequest.signal.store(0);
    stopRequest.raised.store(false);
    stopRequest.deviceStopped.store(false);
    if (inputIsTerminal_ && tcgetattr(inputFd_, &savedTerminal) == 0) {
        savedTerminalFd = inputFd_;
        terminalSaved.store(true);
        struct termios keys = savedTerminal;
        keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        keys.c_cc[VMIN] = 0;
        keys.c_cc[VTIME] = 0;
        tcsetattr(inputFd_, TCSANOW, &keys);
    }
    Install(SIGINT, OnStopSignal, &previousInt_);
    Install(SIGTERM, OnStopSignal, &previousTerm_);
    Install(SIGHUP, OnStopSignal, &previousHup_);
    Install(SIGPIPE, SIG_IGN, &previousPipe_);
}

TerminalConsole::~TerminalConsole() {
    if (lineOpen_) Write("\n");
    if (terminalSaved.exchange(false)) tcsetattr(inputFd_, TCSANOW, &savedTerminal);
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGHUP, &previousHup_, nullptr);
    sigaction(SIGPIPE, &previousPipe_, nullptr);
}

void TerminalConsole::ClearScreen() {
    if (outputIsTerminal_) Write("\x1b[H\x1b[2J");
}

void TerminalConsole::Write(std::string_view text) {
    while (!text.empty()) {
        const size_t written = WriteSome(text);
        // A closed, failing or (after a stop request) blocked output loses the text; the run
        // itself goes on to its clean end.
        if (written == 0) return;
        lineOpen_ = text[written - 1] != '\n';
        text.remove_prefix(written);
    }
}

size_t TerminalConsole::WriteSome(std::string_view text) {
    for (;;) {
        size_t size = text.size();
        if (StopSignal() != 0) {
            // Only what a ready output takes without blocking; once it took nothing for the
            // wait, the rest of the program's text is dropped without waiting again.
            struct pollfd output {outputFd_, POLLOUT, 0};
            if (outputStalled_ || poll(&output, 1, kStoppedWriteWaitMs) <= 0 || !(output.revents & POLLOUT)) {
                outputStalled_ = true;
                return 0;
            }
            size = std::min<size_t>(size, PIPE_BUF);
        }
        const ssize_t written = write(outputFd_, text.data(), size);
        if (written > 0) return static_cast<size_t>(written);
        // Interrupted (a stop signal, most likely): try again under the rule above.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EPIPE && errno != EAGAIN && outputFailure_.empty()) outputFailure_ = std::strerror(errno);
        return 0;
    }
}

bool TerminalConsole::ReadInput(int timeoutMs) {
    if (!inputOpen_) return false;
    struct pollfd input {inputFd_, POLLIN, 0};
    int ready = poll(&input, 1, timeoutMs);
    while (ready < 0 && errno == EINTR) {
        if (StopSignal() != 0) return false;
        ready = poll(&input, 1, timeoutMs);
    }
    if (ready <= 0) return false;
    unsigned char bytes[256];
    const ssize_t count = read(inputFd_, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (count <= 0) {
        // End of input (or a hang-up) is not a key; stop polling it.
        inputOpen_ = false;
        decoder_.EndOfPause();
        return false;
    }
    for (ssize_t i = 0; i < count; ++i) decoder_.Feed(bytes[i]);
    return true;
}

std::optional<int> TerminalConsole::ReadKey() {
    if (auto key = decoder_.NextKey()) return key;
    ReadInput(0);
    while (decoder_.AwaitsMore())
        if (!ReadInput(kEscapePauseMs)) decoder_.EndOfPause();
    return decoder_.NextKey();
}

void TerminalConsole::DiscardKeys() {
    // Bounded, so an endless input (a pipe from `yes`) cannot hold the program at its exit.
    constexpr int kMaxReads = 256;
    for (int i = 0; i < kMaxReads && ReadInput(0); ++i) {
    }
    decoder_.Clear();
}

int TerminalConsole::StopSignal() const { return stopRequest.signal.load(); }

void TerminalConsole::DeviceStopped() { stopRequest.deviceStopped.store(true); }

}  // namespace z210
