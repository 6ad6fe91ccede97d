// The console of a POSIX terminal (or of pipes and files standing in for it).
//
// For its lifetime a terminal on the input is switched to non-canonical, no-echo mode, so single
// key presses can be polled; SIGINT, SIGTERM and SIGHUP only request a stop (see StopSignal), and
// SIGPIPE is ignored so a closed output cannot kill the program while it holds a device. The
// destructor ends an unfinished output line and restores the terminal and the signal handlers.
// Repeated stop signals follow TakeStopSignal (stop_signals.h): a forced one restores the terminal
// at once and ends the program the default way. The handlers are installed without SA_RESTART, and
// once a stop is requested a write waits at most 50 ms for a blocked output before its text (and
// all text after it) is dropped, so a reader that stops reading cannot hold the program.
// Only one instance may exist at a time.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>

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
    void DeviceStopped() override;
    std::string OutputFailure() const override { return outputFailure_; }

private:
    // Writes part of text, waiting for a blocked output only while no stop is requested. The
    // bytes written, or 0 when the text is to be dropped.
    size_t WriteSome(std::string_view text);
    // Reads what the input holds, waiting at most timeoutMs for the first byte. False when
    // nothing came.
    bool ReadInput(int timeoutMs);

    int inputFd_;
    int outputFd_;
    bool inputIsTerminal_;
    bool outputIsTerminal_;
    bool inputOpen_ = true;
    bool lineOpen_ = false;  // the last byte written was not a line feed
    std::string outputFailure_;  // the system's text of the first failed write
    bool outputStalled_ = false;  // after a stop request the output took nothing for a while
    KeyDecoder decoder_;
    struct sigaction previousInt_ {}, previousTerm_ {}, previousHup_ {}, previousPipe_ {};
};

}  // namespace z210
