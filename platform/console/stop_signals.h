// The stop request of the operating system for a console program that keeps the terminal as it
// is: SIGINT, SIGTERM and SIGHUP only raise a flag the program polls. Plain C++ on POSIX.
#pragma once

#include <atomic>

namespace z210 {

struct StopRequest {
    std::atomic<bool> raised{false};  // the stop flag; the program may raise it itself as well
    std::atomic<int> signal{0};       // the signal that asked for the stop, 0 for none
};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may only write lock-free atomics");

// While it lives, SIGINT, SIGTERM and SIGHUP raise the request (signal first, then the flag)
// instead of ending the process, and SIGPIPE is ignored, so that a closed output becomes a write
// error instead of ending a program that holds a device. The previous handling comes back when
// it ends. One at a time.
class StopSignals {
public:
    explicit StopSignals(StopRequest& request);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

// Whether the standard output or the standard error is a terminal.
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

}  // namespace z210
