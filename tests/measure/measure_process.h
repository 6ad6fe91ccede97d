// The built Z210_Measure as a child process on the default bench: its standard output a file,
// /dev/null, /dev/full or a pipe, a file-size limit, a bench configuration; and a folder of the
// test's own for the files.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "measure_fixture.h"

namespace z210test {

using SteadyClock = std::chrono::steady_clock;
inline constexpr auto kPatience = std::chrono::seconds(30);

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where the child's standard output goes and what else it starts with.
struct ChildSetup {
    std::string standardOutput = "/dev/null";  // a file opened for writing, unless outputFd is set
    int outputFd = -1;                         // this descriptor as the standard output
    long long fileSizeLimit = -1;              // bytes a file may grow to (RLIMIT_FSIZE), or none
    std::string simConfig;                     // the simulated bench's configuration file, or none

    static ChildSetup StandardOutput(std::string path) {
        ChildSetup setup;
        setup.standardOutput = std::move(path);
        return setup;
    }
    static ChildSetup OutputFd(int fd) {
        ChildSetup setup;
        setup.outputFd = fd;
        return setup;
    }
    static ChildSetup FileSizeLimit(long long bytes) {
        ChildSetup setup;
        setup.fileSizeLimit = bytes;
        return setup;
    }
    static ChildSetup SimConfig(std::string path) {
        ChildSetup setup;
        setup.simConfig = std::move(path);
        return setup;
    }
};

// Z210_Measure with its messages in `messages`; killed and reaped if a test leaves before it
// ended.
class MeasureProcess {
public:
    MeasureProcess(const std::vector<std::string>& args, const std::string& messages, const ChildSetup& setup = {}) {
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> argv{const_cast<char*>(Z210_MEASURE_PROGRAM)};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            if (!freopen("/dev/null", "r", stdin) || !freopen(messages.c_str(), "w", stderr)) _exit(126);
            if (setup.outputFd >= 0 ? dup2(setup.outputFd, 1) < 0 : !freopen(setup.standardOutput.c_str(), "w", stdout))
                _exit(126);
            if (setup.fileSizeLimit >= 0) {
                const struct rlimit limit {static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
            }
            if (setup.simConfig.empty())
                unsetenv("Z210_SIM_CONFIG");
            else
                setenv("Z210_SIM_CONFIG", setup.simConfig.c_str(), 1);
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
    // Waits until the program waits for an output that takes nothing (asleep in a pipe write or
    // in the poll before it: nowhere else does its main thread poll); false when it ended first
    // or the patience ran out.
    bool WaitUntilBlockedWriting() {
        const auto deadline = SteadyClock::now() + kPatience;
        const auto blocked = [this] {
            const std::string wchan = ReadFile("/proc/" + std::to_string(pid_) + "/wchan");
            return wchan.find("pipe_write") != std::string::npos || wchan.find("poll") != std::string::npos;
        };
        while (!blocked()) {
            if (SteadyClock::now() > deadline || !Running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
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

// A folder of its own for a test's files, removed with everything in it.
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

}  // namespace z210test
