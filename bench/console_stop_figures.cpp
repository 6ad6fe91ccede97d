// How soon the console programs act on a stop signal whatever their input and output do: each
// case is started again and again as a child process on the default simulated bench, sent
// SIGTERM after a random pause of 1 to 3 s (past the start-up), and timed from the signal to its
// exit. Prints per case the median, 99th percentile and maximum, and the runs that did not end
// with 128 + SIGTERM.
//
//   console_stop_figures [RUNS]     (default 20 per case)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "full_pipe.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

enum class Stream { Null, Zero, FullPipe };

struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    Stream input;
    Stream output;
};

// Starts the case, signals it after pauseMs and returns the ms from the signal to its end, with
// its exit status in `status`; a negative time when it did not end within 30 s (then killed).
double TimeStop(const Case& c, int pauseMs, int& status) {
    std::unique_ptr<z210test::FullPipe> full;
    if (c.output == Stream::FullPipe) full = std::make_unique<z210test::FullPipe>();
    const pid_t pid = fork();
    if (pid == 0) {
        const int input = open(c.input == Stream::Zero ? "/dev/zero" : "/dev/null", O_RDONLY);
        const int output = full ? full->writeFd : open("/dev/null", O_WRONLY);
        const int messages = open("/dev/null", O_WRONLY);
        dup2(input, 0);
        dup2(output, 1);
        dup2(messages, 2);
        unsetenv("Z210_SIM_CONFIG");
        unsetenv("Z210_API_LIBRARY");
        std::vector<char*> argv{const_cast<char*>(c.program)};
        for (const std::string& arg : c.args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(c.program, argv.data());
        _exit(127);
    }
    if (full) full->CloseWrite();
    usleep(static_cast<useconds_t>(pauseMs) * 1000);
    const auto signalled = SteadyClock::now();
    kill(pid, SIGTERM);
    const auto deadline = signalled + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (SteadyClock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1.0;
        }
        usleep(500);
    }
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - signalled).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::vector<std::string> measure{"--mode", "se", "--channels", "1-32", "--method", "fft",
                                           "--time", "0.2", "--records", "100000", "--format", "csv"};
    const std::vector<Case> cases{
        {"Z210_Clock, input /dev/zero", Z210_CLOCK_PROGRAM, {}, Stream::Zero, Stream::Null},
        {"Z210_Clock, output a full pipe", Z210_CLOCK_PROGRAM, {}, Stream::Null, Stream::FullPipe},
        {"Z210_Measure, 32 channels to /dev/null", Z210_MEASURE_PROGRAM, measure, Stream::Null, Stream::Null},
        {"Z210_Measure, output a full pipe", Z210_MEASURE_PROGRAM, measure, Stream::Null, Stream::FullPipe},
    };
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> pause(1000, 3000);
    std::printf("%-40s %8s %8s %8s  %s\n", "case (SIGTERM, ms to exit)", "median", "p99", "max", "wrong ends");
    for (const Case& c : cases) {
        std::vector<double> times;
        int wrong = 0;
        for (int i = 0; i < runs; ++i) {
            int status = 0;
            const double ms = TimeStop(c, pause(random), status);
            if (ms < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 128 + SIGTERM) ++wrong;
            if (ms >= 0) times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        const auto at = [&](double share) {
            return times.empty() ? -1.0 : times[std::min(times.size() - 1, static_cast<size_t>(share * static_cast<double>(times.size())))];
        };
        std::printf("%-40s %8.1f %8.1f %8.1f  %d of %d\n", c.what, at(0.5), at(0.99), times.empty() ? -1.0 : times.back(),
                    wrong, runs);
    }
    return 0;
}
