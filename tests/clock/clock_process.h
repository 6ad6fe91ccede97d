// The built Z210_Clock as a child process on the default simulated bench (real pace): its input a
// pseudo-terminal, a pipe, /dev/null or /dev/zero; its output read by the test, or a pipe that is
// full from the start (a reader that stopped reading).
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "full_pipe.h"

namespace z210test {

using Clock = std::chrono::steady_clock;
inline constexpr auto kPatience = std::chrono::seconds(20);

// Z210_Clock started with the given input and arguments; its output is read from outputFd. The
// program is killed and reaped if a test leaves before it ended.
class ClockProcess {
public:
    enum class Input { Terminal, Pipe, Null, Zero };
    // Read: the test reads the output as it comes. Full: a pipe full from the start, read only
    // once the program has ended (not with Input::Terminal).
    enum class Output { Read, Full };

    explicit ClockProcess(Input input, Output outputKind = Output::Read, const std::vector<std::string>& args = {}) {
        int inputFd = -1, childInput = -1, childOutput = -1;
        if (input == Input::Terminal) {
            EXPECT_EQ(openpty(&outputFd_, &terminal_, nullptr, nullptr, nullptr), 0);
            modesBeforeStart_ = LocalModes();
            inputFd = outputFd_;
            childInput = childOutput = terminal_;
        } else {
            if (outputKind == Output::Full) {
                full_ = std::make_unique<FullPipe>();
                outputFd_ = dup(full_->readFd);
                childOutput = dup(full_->writeFd);
                full_->CloseWrite();
            } else {
                int out[2];
                EXPECT_EQ(pipe(out), 0);
                outputFd_ = out[0];
                childOutput = out[1];
            }
            if (input == Input::Pipe) {
                int in[2];
                EXPECT_EQ(pipe(in), 0);
                childInput = in[0];
                inputFd = in[1];
            } else {
                childInput = open(input == Input::Zero ? "/dev/zero" : "/dev/null", O_RDONLY);
            }
        }
        inputFd_ = inputFd;
        pid_ = fork();
        if (pid_ == 0) {
            close(outputFd_);
            if (inputFd != outputFd_) close(inputFd);
            if (input == Input::Terminal) {
                setsid();
                ioctl(childInput, TIOCSCTTY, 0);
            }
            dup2(childInput, 0);
            dup2(childOutput, 1);
            dup2(childOutput, 2);
            if (childInput > 2) close(childInput);
            if (childOutput > 2 && childOutput != childInput) close(childOutput);
            unsetenv("Z210_SIM_CONFIG");
            unsetenv("Z210_API_LIBRARY");
            std::vector<char*> argv{const_cast<char*>(Z210_CLOCK_PROGRAM)};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(Z210_CLOCK_PROGRAM, argv.data());
            _exit(127);
        }
        if (childInput != terminal_) close(childInput);
        if (childOutput != terminal_) close(childOutput);
    }
    ~ClockProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (inputFd_ >= 0 && inputFd_ != outputFd_) close(inputFd_);
        close(outputFd_);
        if (terminal_ >= 0) close(terminal_);
    }

    void Type(const std::string& bytes) { ASSERT_EQ(write(inputFd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void CloseInput() {
        close(inputFd_);
        inputFd_ = -1;
    }
    void Signal(int signalNumber) { kill(pid_, signalNumber); }
    // Waits (bounded) until the program is blocked in a write to a full output pipe.
    bool WaitUntilBlockedWriting() {
        const auto deadline = Clock::now() + kPatience;
        while (!BlockedInWrite()) {
            if (Clock::now() > deadline) return false;
            poll(nullptr, 0, 20);
        }
        return true;
    }

    // Reads output until it holds `text` (counted from `from`); false after the patience ran out.
    bool WaitFor(const std::string& text, size_t from = 0) {
        const auto deadline = Clock::now() + kPatience;
        while (output.find(text, from) == std::string::npos) {
            if (Clock::now() > deadline || outputEnded_) return false;
            ReadSome(100);
        }
        return true;
    }
    // Waits for the program to end and returns its exit status (-1 after the patience ran out).
    // A full output is read only after the end.
    int Wait() {
        const auto deadline = Clock::now() + kPatience;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) return -1;
            if (full_)
                poll(nullptr, 0, 20);
            else
                ReadSome(50);
        }
        exited_ = true;
        while (ReadSome(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    // The terminal's mode as the program left it (only with Input::Terminal).
    tcflag_t LocalModes() const {
        struct termios mode {};
        tcgetattr(terminal_, &mode);
        return mode.c_lflag;
    }
    // The terminal's mode before the program started: read after the start, the program may
    // already have switched it.
    tcflag_t ModesBeforeStart() const { return modesBeforeStart_; }

    std::string output;

private:
    // The program sleeps in a write: /proc tells its state and the kernel function it waits in.
    bool BlockedInWrite() const {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/wchan", static_cast<int>(pid_));
        const int fd = open(path, O_RDONLY);
        if (fd < 0) return false;
        char wchan[64] = {};
        const ssize_t n = read(fd, wchan, sizeof wchan - 1);
        close(fd);
        return n > 0 && std::string(wchan).find("pipe_write") != std::string::npos;
    }

    // Reads what arrives within timeoutMs. False when nothing came.
    bool ReadSome(int timeoutMs) {
        if (outputEnded_) return false;
        struct pollfd ready {outputFd_, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(outputFd_, buffer, sizeof buffer);
        if (n <= 0) {
            outputEnded_ = true;
            return false;
        }
        output.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    bool outputEnded_ = false;
    int outputFd_ = -1;
    int inputFd_ = -1;
    int terminal_ = -1;
    tcflag_t modesBeforeStart_ = 0;
    std::unique_ptr<FullPipe> full_;
};

}  // namespace z210test
