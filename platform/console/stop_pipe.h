// The stop request of a program that waits in an event loop: while a StopPipe lives, SIGINT,
// SIGTERM and SIGHUP write the signal's number as one byte into a pipe whose read end the loop
// watches (instead of ending the process), and SIGPIPE is ignored, so that writing to a closed
// connection is an error of that write. Plain C++ on POSIX. One at a time.
#pragma once

namespace z210 {

class StopPipe {
public:
    // Without a pipe (the system refused one), ReadEnd() is -1 and the signals keep their handling.
    StopPipe();
    ~StopPipe();
    StopPipe(const StopPipe&) = delete;
    StopPipe& operator=(const StopPipe&) = delete;

    // The end to watch for reading; -1 without a pipe.
    int ReadEnd() const { return readEnd_; }
    // The number of the next signal that arrived, 0 when none waits. Does not wait.
    int TakeSignal();

private:
    int readEnd_ = -1;
};

}  // namespace z210
