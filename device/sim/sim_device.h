// One simulated board or module: its converters, channel table, clocks and streams.
//
// Nothing runs in the background: whenever an operation looks at the streams, the device first
// catches up with the clock, producing the ADC words and playing the DAC samples owed since the
// streams started (counted in reference ticks from the start, so nothing drifts).
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sim_bench.h"
#include "sim_clock.h"
#include "sim_ring.h"
#include "sim_signal.h"

namespace z210sim {

struct DeviceCounters {
    uint64_t adcWords = 0;       // words put into the input buffer since the streams started
    uint64_t dacSamples = 0;     // DAC sample periods played since the streams started
    uint64_t dacUnderruns = 0;   // sample periods played with an empty FIFO (last value held)
    bool adcOverflow = false;
    std::array<double, 2> dacOutput{};  // volts now on the DAC outputs
    // CPU time spent producing the ADC words and playing the DAC samples since the streams
    // started: the work a real device does in its own hardware, not on the host.
    int64_t engineCpuNs = 0;
};

struct StreamLimits {
    double speed = 1.0;  // 0: unpaced
    uint32_t adcBufferWords = 4u << 20;
    uint32_t dacFifoWords = 4u << 20;
};

// One entry of the logical channel table, as the library was told.
struct LogicalEntry {
    uint32_t physical = 0, mode = 0, range = 0, averaging = 1;
    bool operator==(const LogicalEntry&) const = default;
};

// The ADC set-up of a session: written by the set-up calls, applied by Z210_Configure.
struct AdcSetup {
    std::vector<LogicalEntry> table{LogicalEntry{}};
    uint32_t divider = 2;
    uint32_t delay = 0;
};

class SimDevice {
public:
    SimDevice(DeviceModel model, StreamLimits limits, std::shared_ptr<const Clock> clock);

    const DeviceModel& Model() const { return model_; }
    bool Visible() const;  // enumerated: neither hidden nor gone

    // A session is one open; operations name the session they were opened with.
    int32_t Open(uint64_t* session);
    int32_t Close(uint64_t session);
    void Vanish();  // every later call fails; blocked calls wake
    DeviceCounters Counters();
    AdcSetup ProgrammedAdc() const;  // what the set-up calls have written so far
    void UseClock(std::shared_ptr<const Clock> clock);

    int32_t GetDevInfo(uint64_t s, Z210_DEV_INFO* info);
    int32_t SetRefFreq(uint64_t s, uint32_t hz);
    int32_t GetRefFreqValue(uint64_t s, double* hz);
    int32_t SetSyncMode(uint64_t s, uint32_t mode);
    int32_t SetLChannelCount(uint64_t s, uint32_t count);
    int32_t GetLChannelCount(uint64_t s, uint32_t* count);
    int32_t SetLChannel(uint64_t s, uint32_t logical, uint32_t physical, uint32_t mode, uint32_t range,
                        uint32_t averaging);
    int32_t SetAdcFreq(uint64_t s, double* adcHz, double* frameHz);
    int32_t GetAdcFreq(uint64_t s, double* adcHz, double* frameHz);
    int32_t SetAdcFreqDivider(uint64_t s, uint32_t divider);
    int32_t SetAdcInterframeDelay(uint64_t s, uint32_t delay);
    int32_t SetAdcCoef(uint64_t s, uint32_t range, double scale, double offset);
    int32_t SetDacCoef(uint64_t s, uint32_t channel, double scale, double offset);
    int32_t SetOutFreq(uint64_t s, double* hz);
    int32_t Configure(uint64_t s, uint32_t flags);
    int32_t StreamsEnable(uint64_t s, uint32_t mask);
    int32_t StreamsDisable(uint64_t s, uint32_t mask);
    int32_t GetEnabledStreams(uint64_t s, uint32_t* mask);
    int32_t StreamsStart(uint64_t s);
    int32_t StreamsStop(uint64_t s);
    int32_t PreloadStart(uint64_t s);
    int32_t Recv(uint64_t s, uint32_t* words, uint32_t count, uint32_t timeoutMs);
    int32_t Send(uint64_t s, const uint32_t* words, uint32_t count, uint32_t timeoutMs);
    int32_t ProcessData(uint64_t s, const uint32_t* words, uint32_t count, uint32_t flags, double* values,
                        uint32_t capacity, uint32_t* written);
    int32_t PrepareData(uint64_t s, const double* dac1, const double* dac2, const uint32_t* digital,
                        uint32_t samples, uint32_t flags, uint32_t* words);
    int32_t GetNextExpectedLchNum(uint64_t s, uint32_t* lchannel);

private:
    // How one logical channel of the running stream turns its input into a word.
    struct Conversion {
        ChannelSignal signal;
        double range;         // volts; the input is clipped here
        double codesPerVolt;  // with the device's own scale error
        double offset;        // codes: the device's own offset error
    };
    using Lock = std::unique_lock<std::mutex>;
    int32_t Check(uint64_t session) const;  // with the lock held
    template <class Body>
    int32_t Locked(uint64_t session, Body&& body);
    void ResetSession();

    // Stream engine, with the lock held.
    int64_t ClockTicks() const;  // reference ticks owed since the start, paced mode
    void CatchUp();
    void AdvanceTo(int64_t tick);
    void PlayDac(int64_t t0, int64_t t1);
    void ProduceAdc(int64_t t0, int64_t t1);
    double DacAt(int64_t tick, int channel) const;
    double DacMean(int64_t tick, uint32_t averaging, int channel) const;
    void PlanConversions();
    uint32_t Convert(size_t position, int64_t tick);
    bool AdcProducing() const;
    uint32_t DacWordsPerSample() const;
    int64_t TicksForAdcWords(uint32_t words) const;
    int64_t TicksForDacWords(uint32_t words) const;
    template <class Predicate>
    bool WaitForProgress(Lock& lock, uint64_t session, int64_t ticksNeeded,
                         std::chrono::steady_clock::time_point deadline, Predicate done);

    DeviceModel model_;
    StreamLimits limits_;
    std::shared_ptr<const Clock> clock_;
    std::array<InputSignal, kInputCount> inputs_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool open_ = false;
    bool gone_ = false;
    uint64_t session_ = 0;

    // Library side of the open session.
    AdcSetup pending_;
    AdcSetup applied_;
    bool configured_ = false;
    std::array<Z210_COEF, 6> adcCoef_{};
    std::array<Z210_COEF, 2> dacCoef_{};
    uint32_t dacDivider_ = 2;
    uint32_t expectedLch_ = 0;

    // Streams.
    uint32_t enabled_ = 0;
    bool running_ = false;
    bool preloading_ = false;
    int64_t startClockNs_ = 0;
    int64_t ticks_ = 0;           // reference ticks played since the start
    uint32_t runDacDivider_ = 2;
    int64_t adcResumeConversion_ = 0;  // the ADC stream delivers from this conversion on
    std::vector<Conversion> conversions_;  // one per logical channel, set at the start
    WordRing adcRing_;
    bool overflow_ = false;
    WordRing dacRing_;
    std::array<double, 2> dacOut_{};
    std::array<std::vector<double>, 2> dacTrack_;  // recent DAC samples, for the looped-back inputs
    int64_t dacTrackFirst_ = 0;  // sample number of dacTrack_[c][0]
    DeviceCounters counters_;
};

}  // namespace z210sim
