// The console of a POSIX terminal (or of pipes and files standing in for it).
//
// For its lifetime a terminal on the input is switched to non-canonical, no-echo mode, so single
// key presses can be polled; SIGINT, SIGTERM and SIGHUP only request a stop (see StopSignal), and
// SIGPIPE is ignored so a closed output cannot kill the program while it holds a device. The
// destructor ends an unfinished output line and restores the terminal and the signal handlers.
// A second stop signal restores the terminal at once and ends the program the default way.
// Only one instance may exist at a time.
#pragma once

#include <termios.h>

#include <csignal>

#include "console.h"
#include "key_decoder.h"

namespace z210 {

class TerminalConsole final : public Console {
public:
    TerminalConsole(int inputFd = 0, int outputFd = 1);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void ClearScreen() override;
    void Write(std::string_view text) override;
    void Flush() override {}
    std::optional<int> ReadKey() override;
    void DiscardKeys() override;
    int StopSignal() const override;

private:
    // Reads what the input holds, waiting at most timeoutMs for the first byte. False when
    // nothing came.
    bool ReadInput(int timeoutMs);

    int inputFd_;
    int outputFd_;
    bool inputIsTerminal_;
    bool outputIsTerminal_;
    bool inputOpen_ = true;
    bool lineOpen_ = false;  // the last byte written was not a line feed
    KeyDecoder decoder_;
    struct sigaction previousInt_ {}, previousTerm_ {}, previousHup_ {}, previousPipe_ {};
};

}  // namespace z210
