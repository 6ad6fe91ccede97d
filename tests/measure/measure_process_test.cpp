// The built Z210_Measure as a child process on the default bench (inputs 3 to 6: DC levels, a
// sine, noise): a stop signal during a run without end, and during a run of a given length.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "measure_fixture.h"

namespace z210test {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Z210_Measure with its records in `output` and its messages in `messages`; killed and reaped if
// a test leaves before it ended.
class MeasureProcess {
public:
    MeasureProcess(const std::vector<std::string>& args, const std::string& messages) {
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> argv{const_cast<char*>(Z210_MEASURE_PROGRAM)};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            if (!freopen("/dev/null", "r", stdin) || !freopen("/dev/null", "w", stdout) ||
                !freopen(messages.c_str(), "w", stderr))
                _exit(126);
            unsetenv("Z210_SIM_CONFIG");
            unsetenv("Z210_API_LIBRARY");
            execv(Z210_MEASURE_PROGRAM, argv.data());
            _exit(127);
        }
    }
    ~MeasureProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void Signal(int signalNumber) { kill(pid_, signalNumber); }
    bool Running() {
        if (exited_) return false;
        exited_ = waitpid(pid_, &status_, WNOHANG) == pid_;
        return !exited_;
    }
    // The exit status; 1000 + the signal when one ended it; -1 after the patience ran out.
    int Wait() {
        const auto deadline = SteadyClock::now() + kPatience;
        while (Running()) {
            if (SteadyClock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 1000 + WTERMSIG(status_);
    }
    // Waits until the file holds `count` lines; false when the program ended first or the
    // patience ran out.
    bool WaitForLines(const std::string& path, size_t count) {
        const auto deadline = SteadyClock::now() + kPatience;
        while (SplitLines(ReadFile(path)).size() < count) {
            if (SteadyClock::now() > deadline || !Running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/z210_measure_XXXXXX";
        path_ = mkdtemp(name) ? name : "";
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

TEST(MeasureProcess, AStopSignalEndsTheRunWithWholeRecordsInTheFile) {
    constexpr size_t kChannels = 4;
    const struct {
        int signalNumber;
        const char* records;
        int exitCode;
    } cases[] = {
        {SIGINT, "0", 0},         // the way to end a run without end
        {SIGTERM, "0", 0},
        {SIGTERM, "1000", 143},   // cut short: 128 + the signal
    };
    for (const auto& row : cases) {
        const std::string what = std::string(strsignal(row.signalNumber)) + ", --records " + row.records;
        TempDir dir;
        const std::string output = dir.File("records.csv"), messages = dir.File("messages.txt");
        MeasureProcess measure({"--mode", "se", "--channels", "3-6", "--time", "0.05", "--records", row.records,
                                "--format", "csv", "--output", output},
                               messages);
        ASSERT_TRUE(measure.WaitForLines(output, 1 + 2 * kChannels)) << what << ": " << ReadFile(messages);
        measure.Signal(row.signalNumber);
        EXPECT_EQ(measure.Wait(), row.exitCode) << what << ": " << ReadFile(messages);
        EXPECT_EQ(ReadFile(messages), "") << what;
        const std::string text = ReadFile(output);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << what;
        const std::vector<CsvRow> rows = CsvRows(text);
        ASSERT_GE(rows.size(), 2 * kChannels) << what;
        EXPECT_EQ(rows.size() % kChannels, 0u) << what << ": whole records only\n" << text;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].record, i / kChannels + 1) << what;
            EXPECT_EQ(rows[i].channel, static_cast<int>(i % kChannels) + 3) << what;
            EXPECT_TRUE(rows[i].dcMv && rows[i].acMv) << what << ": line " << i + 2;
        }
    }
}

}  // namespace
}  // namespace z210test
