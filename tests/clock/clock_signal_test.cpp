// The built Z210_Clock and stop signals whatever its input and output do: an input that never
// runs dry, a reader that stops reading, the same signal twice at once, and `timeout`, which sends
// its signal to the program and to its process group.
#include <sys/wait.h>

#include <algorithm>

#include "clock_process.h"

namespace z210test {
namespace {

// Every row waits for this mark, or for a blocked write, before it signals, so each signal reaches
// a run already under way.
const std::string kRunning = "нажмите клавишу 'ESCAPE' ...";
// Kept with its line feeds: the output here is a pipe or a file, not a terminal, so "\n" reaches
// the capture unchanged.
const std::string kStopped = "\n Сбор данных остановлен успешно\n";

TEST(ClockSignals, AStopSignalEndsTheRunWhateverTheInputAndOutputDo) {
    using Input = ClockProcess::Input;
    using Output = ClockProcess::Output;
    const struct {
        const char* what;
        Input input;
        Output output;
        std::vector<int> signalNumbers;  // sent one after the other, gapMs apart
        int gapMs;
        bool stoppedShown;  // the output could take the last message
    } rows[] = {
        {"an input that never runs dry", Input::Zero, Output::Read, {SIGTERM}, 0, true},
        {"Ctrl+C with an input that never runs dry", Input::Zero, Output::Read, {SIGINT}, 0, true},
        {"the same signal twice at once", Input::Null, Output::Read, {SIGTERM, SIGTERM}, 0, true},
        {"two signals at once (never merged)", Input::Zero, Output::Read, {SIGINT, SIGTERM}, 0, true},
        {"a second signal while the first is handled", Input::Null, Output::Read, {SIGTERM, SIGTERM}, 20, true},
        {"a reader that stopped reading", Input::Null, Output::Full, {SIGTERM}, 0, false},
    };
    for (const auto& row : rows) {
        ClockProcess clock(row.input, row.output);
        // A reader that never reads leaves the prompt stuck in a full pipe, so that row waits for
        // the program to block in a write instead, and the signal must end a blocked write.
        if (row.output == Output::Read)
            ASSERT_TRUE(clock.WaitFor(kRunning)) << row.what << "\n" << clock.output;
        else
            ASSERT_TRUE(clock.WaitUntilBlockedWriting()) << row.what;
        for (size_t i = 0; i < row.signalNumbers.size(); ++i) {
            // poll with no descriptors only sleeps: gapMs between signals and none before the
            // first, so a gap of 0 sends them back to back.
            if (i > 0) poll(nullptr, 0, row.gapMs);
            clock.Signal(row.signalNumbers[i]);
        }
        // The code of whichever signal the program took first.
        const int code = clock.Wait();
        // A row passes if the code is 128 plus any number it sent; for SIGINT then SIGTERM either
        // 130 or 143 is right.
        EXPECT_TRUE(std::any_of(row.signalNumbers.begin(), row.signalNumbers.end(),
                                [code](int signalNumber) { return code == 128 + signalNumber; }))
            << row.what << ": " << code << "\n" << clock.output;
        // Skipped for the full output, which can take no more text.
        if (row.stoppedShown) {
            EXPECT_NE(clock.output.find(kStopped), std::string::npos) << row.what << "\n" << clock.output;
        }
    }
}

TEST(ClockSignals, TimeoutsDoubleSignalStopsTheStreamsCleanly) {
    for (int run = 0; run < 3; ++run) {
        // mkstemp replaces the XXXXXX in place, so the name must be a writable array and not a
        // string literal.
        char name[] = "/tmp/z210_clock_XXXXXX";
        const int output = mkstemp(name);
        ASSERT_GE(output, 0);
        const pid_t pid = fork();
        if (pid == 0) {
            const int input = open("/dev/null", O_RDONLY);
            dup2(input, 0);
            dup2(output, 1);
            dup2(output, 2);
            // Cleared so that these settings in the test's own environment do not reach the
            // program.
            unsetenv("Z210_SIM_CONFIG");
            unsetenv("Z210_API_LIBRARY");
            // timeout sends SIGTERM after one second; if exec fails, _exit(127) ends the child
            // without running the cleanup it copied from the parent.
            execlp("timeout", "timeout", "-s", "TERM", "1", Z210_CLOCK_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        const auto deadline = Clock::now() + kPatience;
        bool ended = false;
        while (!(ended = waitpid(pid, &status, WNOHANG) == pid) && Clock::now() < deadline) poll(nullptr, 0, 20);
        // Past the deadline the child is killed and reaped, so no process is left behind and the
        // WIFEXITED check below reports the hang.
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        std::string text;
        char buffer[4096];
        // The child wrote through the same open file and moved the shared offset to its end, so
        // the file is rewound before it is read.
        lseek(output, 0, SEEK_SET);
        for (ssize_t n; (n = read(output, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        close(output);
        // Removed before the asserts, so a failed run leaves no file behind.
        unlink(name);
        ASSERT_TRUE(WIFEXITED(status)) << "run " << run << "\n" << text;
        // 124 is the status timeout gives when it had to stop the command.
        EXPECT_EQ(WEXITSTATUS(status), 124) << "run " << run << ": timeout's code for a command it stopped\n" << text;
        EXPECT_NE(text.find(kStopped), std::string::npos) << "run " << run << "\n" << text;
    }
}

}  // namespace
}  // namespace z210test
