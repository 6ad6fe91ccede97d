// The time source of the simulated devices: the monotonic clock, or one that tests move by hand.
#pragma once

#include <atomic>
#include <cstdint>

namespace z210sim {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowNs() const = 0;  // monotonic, from an arbitrary start
};

class SteadyClock final : public Clock {
public:
    int64_t NowNs() const override;
};

// CPU time the calling thread has used, for the devices' own cost.
int64_t ThreadCpuNs();

// Stands still until a test advances it.
class ManualClock final : public Clock {
public:
    int64_t NowNs() const override { return now_.load(); }
    void AdvanceNs(int64_t ns) { now_ += ns; }
    void AdvanceSeconds(double s) { AdvanceNs(static_cast<int64_t>(s * 1e9)); }

private:
    std::atomic<int64_t> now_{0};
};

}  // namespace z210sim
