// The built Z210_Clock on the default simulated bench (real pace), its input a pseudo-terminal,
// a pipe or /dev/null: terminal mode, ESC, escape sequences and stop signals.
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
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);

// Z210_Clock started with the given input; its output is read from outputFd. The program is
// killed and reaped if a test leaves before it ended.
class ClockProcess {
public:
    enum class Input { Terminal, Pipe, Null };

    explicit ClockProcess(Input input) {
        int inputFd = -1, childInput = -1, childOutput = -1;
        if (input == Input::Terminal) {
            EXPECT_EQ(openpty(&outputFd_, &terminal_, nullptr, nullptr, nullptr), 0);
            inputFd = outputFd_;
            childInput = childOutput = terminal_;
        } else {
            int out[2];
            EXPECT_EQ(pipe(out), 0);
            outputFd_ = out[0];
            childOutput = out[1];
            if (input == Input::Pipe) {
                int in[2];
                EXPECT_EQ(pipe(in), 0);
                childInput = in[0];
                inputFd = in[1];
            } else {
                childInput = open("/dev/null", O_RDONLY);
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
            execl(Z210_CLOCK_PROGRAM, Z210_CLOCK_PROGRAM, static_cast<char*>(nullptr));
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
    int Wait() {
        const auto deadline = Clock::now() + kPatience;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) return -1;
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

    std::string output;

private:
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
};

// A terminal shows a line feed as "\r\n", so the marks leave the line ends out.
const std::string kRunning = "нажмите клавишу 'ESCAPE' ...";
const std::string kStopped = " Сбор данных остановлен успешно";

TEST(ClockTerminal, EscapeEndsTheRunWhileArrowKeysAreIgnoredAndTheTerminalIsRestored) {
    ClockProcess clock(ClockProcess::Input::Terminal);
    const tcflag_t before = clock.LocalModes();
    ASSERT_TRUE(before & ECHO);
    ASSERT_TRUE(clock.WaitFor(kRunning)) << clock.output;
    EXPECT_EQ(clock.LocalModes() & (ICANON | ECHO), 0u);
    EXPECT_NE(clock.output.find("  2. Модуль U-210 (22113064)"), std::string::npos);
    clock.Type("\x1b[A\x1bOP");
    ASSERT_TRUE(clock.WaitFor(" ..\r", clock.output.find(kRunning))) << clock.output;
    EXPECT_EQ(clock.output.find(kStopped), std::string::npos);
    clock.Type("\x1b");
    EXPECT_EQ(clock.Wait(), 0) << clock.output;
    EXPECT_NE(clock.output.find(kStopped), std::string::npos) << clock.output;
    EXPECT_EQ(clock.LocalModes() & (ICANON | ECHO), before & (ICANON | ECHO));
}

TEST(ClockTerminal, InterruptStopsTheStreamsAndRestoresTheTerminal) {
    ClockProcess clock(ClockProcess::Input::Terminal);
    const tcflag_t before = clock.LocalModes();
    ASSERT_TRUE(clock.WaitFor(kRunning)) << clock.output;
    ASSERT_TRUE(clock.WaitFor(" .\r", clock.output.find(kRunning))) << clock.output;
    clock.Type("\x03");  // Ctrl+C: SIGINT from the terminal
    EXPECT_EQ(clock.Wait(), 128 + SIGINT) << clock.output;
    EXPECT_NE(clock.output.find(kStopped), std::string::npos) << clock.output;
    EXPECT_EQ(clock.LocalModes() & (ICANON | ECHO), before & (ICANON | ECHO));
}

TEST(ClockTerminal, EscapeByteOnAPipeEndsTheRun) {
    ClockProcess clock(ClockProcess::Input::Pipe);
    ASSERT_TRUE(clock.WaitFor(kRunning)) << clock.output;
    EXPECT_EQ(clock.output.find("\x1b[2J"), std::string::npos);  // no screen control codes into a pipe
    clock.Type("q\x1b");
    clock.CloseInput();
    EXPECT_EQ(clock.Wait(), 0) << clock.output;
    EXPECT_NE(clock.output.find(kStopped), std::string::npos) << clock.output;
}

TEST(ClockTerminal, EndOfInputIsNoEscapeAndTerminationStopsCleanly) {
    ClockProcess clock(ClockProcess::Input::Null);
    ASSERT_TRUE(clock.WaitFor(kRunning)) << clock.output;
    ASSERT_TRUE(clock.WaitFor(" .\r ..\r", clock.output.find(kRunning))) << clock.output;
    clock.Signal(SIGTERM);
    EXPECT_EQ(clock.Wait(), 128 + SIGTERM) << clock.output;
    EXPECT_NE(clock.output.find(kStopped), std::string::npos) << clock.output;
}

}  // namespace
