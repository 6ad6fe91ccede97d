// The built Z210_Clock on the default simulated bench (real pace), its input a pseudo-terminal,
// a pipe or /dev/null: terminal mode, ESC, escape sequences and stop signals.
#include "clock_process.h"

namespace z210test {
namespace {

// A terminal shows a line feed as "\r\n", so the marks leave the line ends out.
const std::string kRunning = "нажмите клавишу 'ESCAPE' ...";
const std::string kStopped = " Сбор данных остановлен успешно";

TEST(ClockTerminal, EscapeEndsTheRunWhileArrowKeysAreIgnoredAndTheTerminalIsRestored) {
    ClockProcess clock(ClockProcess::Input::Terminal);
    const tcflag_t before = clock.ModesBeforeStart();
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
    const tcflag_t before = clock.ModesBeforeStart();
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
}  // namespace z210test
