/*
 * Supplies the simulation's two time readings: the steady monotonic clock in nanoseconds, and the
 * CPU time the calling thread has used.
 */
#include "sim_clock.h"

#include <time.h>

#include <chrono>

namespace z210sim {

int64_t SteadyClock::NowNs() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace z210sim
