// What Z210_Clock's command line asks for, and -h, --help, -V, --version and --help-man on the built program:
// printed, exit code 0, no device touched (a bench whose device list fails shows it), an output
// that fails is exit code 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "clock_options.h"

namespace z210test {
namespace {

using z210clock::ClockCommand;

TEST(ClockOptions, OnlyHelpVersionAndManualAreOptionsAnyOtherArgumentIsTheDeviceNumber) {
    const struct {
        std::optional<std::string_view> argument;
        ClockCommand command;
    } rows[] = {
        {std::nullopt, ClockCommand::Run}, {"-h", ClockCommand::Help},     {"--help", ClockCommand::Help},
        {"--version", ClockCommand::Version}, {"3", ClockCommand::Run},    {"-V", ClockCommand::Version},
        {"--help-man", ClockCommand::Manual}, {"-v", ClockCommand::Run},   {"--bogus", ClockCommand::Run},
        {"--HELP", ClockCommand::Run},     {"-help", ClockCommand::Run},   {"", ClockCommand::Run},
    };
    for (const auto& row : rows)
        EXPECT_EQ(z210clock::CommandOf(row.argument), row.command) << (row.argument ? *row.argument : "(none)");
    EXPECT_EQ(z210clock::VersionText({1, 4}), "Z210_Clock 1.4\n");
}

// The built program with one argument, its standard output a file (or the given path), on a
// bench whose device lists fail: exit code, output and messages.
struct Ended {
    int code = -1;
    std::string out, err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Ended RunClock(const char* argument, const char* standardOutput = nullptr) {
    char folder[] = "/tmp/z210_clock_options_XXXXXX";
    if (!mkdtemp(folder)) return {};
    const std::string config = std::string(folder) + "/bench.ini", out = std::string(folder) + "/out.txt",
                      err = std::string(folder) + "/err.txt";
    std::ofstream(config) << "[fault boards]\noperation = P210_GetDevRecordsList\naction = fail\ncode = -14\n"
                          << "[fault modules]\noperation = U210_UsbGetDevRecordsList\naction = fail\ncode = -14\n";
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "r", stdin) || !freopen(standardOutput ? standardOutput : out.c_str(), "w", stdout) ||
            !freopen(err.c_str(), "w", stderr))
            _exit(126);
        setenv("Z210_SIM_CONFIG", config.c_str(), 1);
        unsetenv("Z210_API_LIBRARY");
        execl(Z210_CLOCK_PROGRAM, Z210_CLOCK_PROGRAM, argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Ended ended{WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status), ReadAll(out), ReadAll(err)};
    std::remove(config.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    rmdir(folder);
    return ended;
}

TEST(ClockOptions, HelpAndVersionPrintAndEndWithoutTouchingADevice) {
    const struct {
        const char* argument;
        std::string out;
    } rows[] = {{"-h", std::string(z210clock::UsageText())},
                {"--help", std::string(z210clock::UsageText())},
                {"--version", "Z210_Clock 1.0\n"},
                {"-V", "Z210_Clock 1.0\n"},
                {"--help-man", z210clock::CommandText(ClockCommand::Manual, {1, 0})}};
    for (const auto& row : rows) {
        const Ended ended = RunClock(row.argument);
        EXPECT_EQ(ended.code, 0) << row.argument;
        EXPECT_EQ(ended.out, row.out) << row.argument;
        EXPECT_EQ(ended.err, "") << row.argument;
    }
    // A run on the same bench does reach the failing device list.
    const Ended run = RunClock("1");
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.out.find(" Ошибка чтения списка плат P-210 -14"), std::string::npos) << run.out;
    // An output that takes nothing.
    const Ended full = RunClock("--help", "/dev/full");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "Z210_Clock: не могу записать в стандартный вывод (No space left on device)\n");
}

}  // namespace
}  // namespace z210test
