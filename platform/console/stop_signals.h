// The stop request of the operating system for a console program: SIGINT, SIGTERM and SIGHUP only
// raise a flag the program polls. Plain C++ on POSIX.
#pragma once

#include <atomic>
#include <cstdint>

namespace z210 {

struct StopRequest {
    std::atomic<bool> raised{false};  // the stop flag; the program may raise it itself as well
    std::atomic<int> signal{0};       // the signal that asked for the stop, 0 for none
    std::atomic<int64_t> firstAtNs{0};       // monotonic time of that signal
    std::atomic<bool> deviceStopped{false};  // the program has stopped its device since
};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<int64_t>::is_always_lock_free,
              "a signal handler may only write lock-free atomics");

// A repeated stop signal within this time of the first one counts as the same request.
inline constexpr int64_t kRepeatedStopGraceNs = 1'000'000'000;

enum class StopVerdict {
    Requested,     // the first stop signal: the request is raised
    CountedOnce,   // a repeat while the first is handled: nothing more to do
    ForceDefault,  // a later repeat: end the program the signal's default way
};

// What a stop signal at monotonic time nowNs does to the request. The first one raises it
// (signal first, then the flag). A repeat counts once while the first is being handled (within
// kRepeatedStopGraceNs of it, or before the device is stopped): a signal sent to the process and
// to its group arrives twice, and a user may press Ctrl+C twice while the device is stopped. Only
// a later one asks for the default action. Async-signal-safe.
StopVerdict TakeStopSignal(StopRequest& request, int signalNumber, int64_t nowNs);

// The monotonic clock in ns (async-signal-safe).
int64_t MonotonicNs();

// While it lives, SIGINT, SIGTERM and SIGHUP go to TakeStopSignal on `request` instead of ending
// the process (a forced one restores the default action and raises the signal again), without
// SA_RESTART, so that a write blocked on a reader that stops reading returns. SIGPIPE and SIGXFSZ
// are ignored, so that a closed output or a file-size limit becomes a write error instead of
// ending a program that holds a device. The previous handling comes back when it ends. One at a
// time.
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
