/*
 * Simulates one P210 board or U210 module behind one mutex. A caller opens a session and programs
 * a pending ADC setup, which Configure copies into the applied setup, then starts the streams.
 * Device time is counted in 2 MHz reference ticks from StreamsStart. It advances lazily: CatchUp
 * follows the clock scaled by speed, and Recv and Send advance it directly when unpaced. Each
 * advance plays DAC words out of the DAC ring and converts inputs into the ADC ring slice by
 * slice, DAC first, so looped-back inputs see the outputs of the same slice. Recv and Send wait on
 * wake_ for data, room, a state change or their deadline.
 */
#include "sim_device.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace z210sim {

namespace {

constexpr int64_t kSliceTicks = 20000;    // 10 ms of reference ticks per production step
constexpr size_t kDacHistory = 512;       // DAC samples kept for averaged looped-back inputs
constexpr auto kLongestWait = std::chrono::milliseconds(20);  // a blocked call looks again this often
constexpr double kRefHz = kReferenceHz;
// The largest positive 24-bit two's complement code, 8,388,607; coded values are clamped to plus
// or minus this.
constexpr int32_t kAdcCodeMax = (1 << 23) - 1;
constexpr uint32_t kDacStreams = Z210_STREAM_DAC1 | Z210_STREAM_DAC2;

// Rounds toward minus infinity for positive b: FloorDiv(-1, 4) is -1 where -1 / 4 gives 0. CeilDiv
// follows from it, e.g. CeilDiv(5, 4) = 2 and CeilDiv(-5, 4) = -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }
// Refuses zero, negatives, NaN and infinities in a single test.
bool Positive(double v) { return std::isfinite(v) && v > 0; }
constexpr Z210_COEF kIdentity{0.0, 1.0};

// Rounds the reference over the asked rate to a whole divider, then clamps it from lowest to
// Z210_DIVIDER_MAX: 300 kHz gives round(6.67) = 7, so about 285,714 Hz, and a very high rate that
// rounds to 0 is raised to lowest.
uint32_t NearestDivider(double hz, uint32_t lowest) {
    const double divider = std::round(kRefHz / hz);
    return static_cast<uint32_t>(std::clamp(divider, double(lowest), double(Z210_DIVIDER_MAX)));
}

}  // namespace

// Each input's noise is seeded from the model seed times 1000003 plus the input index, so the 32
// inputs differ from one another while the same model repeats the same noise.
SimDevice::SimDevice(DeviceModel model, StreamLimits limits, std::shared_ptr<const Clock> clock)
    : model_(std::move(model)), limits_(limits), clock_(std::move(clock)) {
    for (int k = 0; k < kInputCount; ++k)
        inputs_[k] = InputSignal{model_.inputs[k], NoiseSource(model_.noiseSeed * 1000003u + static_cast<uint64_t>(k))};
    ResetSession();
}

// A hidden device, or one that has vanished, is not listed.
bool SimDevice::Visible() const {
    std::lock_guard lock(mutex_);
    return !model_.hidden && !gone_;
}

// Returns the session state to its state after open: an empty setup, calibration as identity, a
// DAC divider of 2 (1 MHz), all streams off and zero counters. The factory pairs in model_ are not
// applied here; they are only the device's own error.
void SimDevice::ResetSession() {
    pending_ = AdcSetup{};
    applied_ = AdcSetup{};
    configured_ = false;
    adcCoef_.fill(kIdentity);
    dacCoef_.fill(kIdentity);
    dacDivider_ = 2;
    expectedLch_ = 0;
    enabled_ = 0;
    running_ = preloading_ = false;
    overflow_ = false;
    adcRing_.Release();
    dacRing_.Release();
    conversions_.clear();
    dacOut_ = {};
    for (auto& track : dacTrack_) track.clear();
    counters_ = {};
}

// One session at a time. Each Open takes a new session number, so a number kept from an earlier
// session fails Check with Z210_ERR_NOT_OPEN.
int32_t SimDevice::Open(uint64_t* session) {
    std::lock_guard lock(mutex_);
    if (gone_) return Z210_ERR_DEVICE_GONE;
    if (open_) return Z210_ERR_BUSY;
    open_ = true;
    ResetSession();
    *session = ++session_;
    return Z210_OK;
}

// Incrementing session_ makes the number in any Recv or Send still waiting on wake_ stale, so
// after the notify that call's check fails and it returns Z210_ERR_NOT_OPEN.
int32_t SimDevice::Close(uint64_t session) {
    std::lock_guard lock(mutex_);
    if (int32_t e = Check(session)) return e;
    open_ = false;
    ++session_;
    ResetSession();
    wake_.notify_all();
    return Z210_OK;
}

// From here on Check returns Z210_ERR_DEVICE_GONE before it looks at the session, and the notify
// makes every waiting call return with that error.
void SimDevice::Vanish() {
    std::lock_guard lock(mutex_);
    gone_ = true;
    running_ = preloading_ = false;
    wake_.notify_all();
}

// Catches up first, so the counters and DAC outputs are those of the current device time.
DeviceCounters SimDevice::Counters() {
    std::lock_guard lock(mutex_);
    CatchUp();
    DeviceCounters counters = counters_;
    counters.adcOverflow = overflow_;
    counters.dacOutput = dacOut_;
    return counters;
}

// Returns the pending setup, which Configure has not necessarily applied.
AdcSetup SimDevice::ProgrammedAdc() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void SimDevice::UseClock(std::shared_ptr<const Clock> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

// The caller must hold mutex_. A vanished device takes precedence, so even a stale session sees
// Z210_ERR_DEVICE_GONE.
int32_t SimDevice::Check(uint64_t session) const {
    if (gone_) return Z210_ERR_DEVICE_GONE;
    if (!open_ || session != session_) return Z210_ERR_NOT_OPEN;
    return Z210_OK;
}

// Runs body under the lock after the session check; body receives the lock so it can wait on wake_
// with it.
template <class Body>
int32_t SimDevice::Locked(uint64_t session, Body&& body) {
    Lock lock(mutex_);
    if (int32_t e = Check(session)) return e;
    return body(lock);
}

// ---- identification and clocking ----

int32_t SimDevice::GetDevInfo(uint64_t s, Z210_DEV_INFO* info) {
    // The record is zeroed and at most size - 1 characters copied, so Name and Serial always end
    // with a terminator and long text is cut. P210 firmware 1.5 encodes as 0x0105 and U210
    // firmware 1.2.3 as 0x01020300. The coefficients copied are the model's factory pairs, not the
    // ones set during the session.
    if (!info) return Z210_ERR_NULL_POINTER;
    return Locked(s, [&](Lock&) {
        std::memset(info, 0, sizeof *info);
        std::strncpy(info->Name, DeviceName(model_).c_str(), sizeof info->Name - 1);
        std::strncpy(info->Serial, model_.serial.c_str(), sizeof info->Serial - 1);
        info->Flags = model_.hasDac ? Z210_DEVINFO_HAS_DAC : 0u;
        const Firmware& fw = model_.firmware;
        if (model_.kind == DeviceKind::P210)
            info->P210Firmware = static_cast<uint16_t>(fw.major << 8 | fw.minor);
        else
            info->U210Firmware = uint32_t(fw.major) << 24 | uint32_t(fw.minor) << 16 | uint32_t(fw.patch) << 8;
        std::copy(model_.adcCoef.begin(), model_.adcCoef.end(), info->AdcCoef);
        std::copy(model_.dacCoef.begin(), model_.dacCoef.end(), info->DacCoef);
        return Z210_OK;
    });
}

// The frequency is checked before the session, so a wrong value returns Z210_ERR_BAD_PARAM even
// without an open session.
int32_t SimDevice::SetRefFreq(uint64_t s, uint32_t hz) {
    if (hz != kReferenceHz) return Z210_ERR_BAD_PARAM;  // only the internal 2 MHz reference exists
    return Locked(s, [](Lock&) { return Z210_OK; });
}

int32_t SimDevice::GetRefFreqValue(uint64_t s, double* hz) {
    if (!hz) return Z210_ERR_NULL_POINTER;
    return Locked(s, [&](Lock&) {
        *hz = kRefHz;
        return Z210_OK;
    });
}

int32_t SimDevice::SetSyncMode(uint64_t s, uint32_t mode) {
    if (mode != 0) return Z210_ERR_NOT_SUPPORTED;  // no external sync input on the simulated devices
    return Locked(s, [](Lock&) { return Z210_OK; });
}

// ---- ADC set-up ----

int32_t SimDevice::SetLChannelCount(uint64_t s, uint32_t count) {
    // Only the pending table changes size; resize keeps the existing entries and
    // default-constructs the new ones.
    if (count < 1 || count > Z210_LCHANNEL_MAX) return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock&) {
        pending_.table.resize(count);
        return Z210_OK;
    });
}

int32_t SimDevice::GetLChannelCount(uint64_t s, uint32_t* count) {
    if (!count) return Z210_ERR_NULL_POINTER;
    return Locked(s, [&](Lock&) {
        *count = static_cast<uint32_t>(pending_.table.size());
        return Z210_OK;
    });
}

// Single-ended mode (0) takes physical inputs 0 to 31, differential mode (1) takes 0 to 15, each
// paired with input + 16. An averaging of 0 is stored as 1. The logical index is checked under the
// lock against the current count, so SetLChannelCount must come first.
int32_t SimDevice::SetLChannel(uint64_t s, uint32_t logical, uint32_t physical, uint32_t mode, uint32_t range,
                               uint32_t averaging) {
    if (mode > 1 || physical >= (mode == 0 ? 32u : 16u) || range >= kRangeVolts.size() ||
        averaging > Z210_AVERAGING_MAX)
        return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock&) {
        if (logical >= pending_.table.size()) return Z210_ERR_BAD_PARAM;
        pending_.table[logical] = LogicalEntry{physical, mode, range, std::max(averaging, 1u)};
        return Z210_OK;
    });
}

// Uses the pending channel count, so set it first. Example: 100 kHz gives divider 20, and with 4
// channels a 1 kHz frame needs round(100 - 4) = 96 delay slots, giving exactly 1000 Hz. A frame
// rate above adc / channels clamps the delay to 0. The achieved rates are written back through
// both pointers.
int32_t SimDevice::SetAdcFreq(uint64_t s, double* adcHz, double* frameHz) {
    if (!adcHz || !frameHz) return Z210_ERR_NULL_POINTER;
    if (!Positive(*adcHz) || !Positive(*frameHz)) return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock&) {
        const uint32_t divider = NearestDivider(*adcHz, 1);
        const double adc = kRefHz / divider;
        const double channels = static_cast<double>(pending_.table.size());
        const double delay = std::clamp(std::round(adc / *frameHz - channels), 0.0, double(Z210_DIVIDER_MAX));
        pending_.divider = divider;
        pending_.delay = static_cast<uint32_t>(delay);
        *adcHz = adc;
        *frameHz = adc / (channels + delay);
        return Z210_OK;
    });
}

// Reports the pending values, which may differ from what a running stream applied at Configure.
int32_t SimDevice::GetAdcFreq(uint64_t s, double* adcHz, double* frameHz) {
    if (!adcHz || !frameHz) return Z210_ERR_NULL_POINTER;
    return Locked(s, [&](Lock&) {
        *adcHz = kRefHz / pending_.divider;
        *frameHz = *adcHz / static_cast<double>(pending_.table.size() + pending_.delay);
        return Z210_OK;
    });
}

int32_t SimDevice::SetAdcFreqDivider(uint64_t s, uint32_t divider) {
    if (divider < 1 || divider > Z210_DIVIDER_MAX) return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock&) {
        pending_.divider = divider;
        return Z210_OK;
    });
}

int32_t SimDevice::SetAdcInterframeDelay(uint64_t s, uint32_t delay) {
    if (delay > Z210_DIVIDER_MAX) return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock&) {
        pending_.delay = delay;
        return Z210_OK;
    });
}

// Sets the session calibration that ProcessData applies. The arguments come as scale, offset but
// are stored as {offset, scale}.
int32_t SimDevice::SetAdcCoef(uint64_t s, uint32_t range, double scale, double offset) {
    if (range >= kRangeVolts.size() || !std::isfinite(scale) || !std::isfinite(offset)) return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock&) {
        adcCoef_[range] = Z210_COEF{offset, scale};
        return Z210_OK;
    });
}

// ---- DAC set-up ----

int32_t SimDevice::SetDacCoef(uint64_t s, uint32_t channel, double scale, double offset) {
    // Sets the calibration PrepareData applies with Z210_PREPARE_CALIBRATE; the two checks before
    // the lock return without a session check.
    if (channel > 1 || !std::isfinite(scale) || !std::isfinite(offset)) return Z210_ERR_BAD_PARAM;
    if (!model_.hasDac) return Z210_ERR_NOT_SUPPORTED;
    return Locked(s, [&](Lock&) {
        dacCoef_[channel] = Z210_COEF{offset, scale};
        return Z210_OK;
    });
}

// The lowest divider is 2, so at most 1 MHz. The rate is refused while running because a run keeps
// the divider it copied at StreamsStart.
int32_t SimDevice::SetOutFreq(uint64_t s, double* hz) {
    if (!hz) return Z210_ERR_NULL_POINTER;
    if (!Positive(*hz)) return Z210_ERR_BAD_PARAM;
    if (!model_.hasDac) return Z210_ERR_NOT_SUPPORTED;
    return Locked(s, [&](Lock&) {
        if (running_) return Z210_ERR_BUSY;
        dacDivider_ = NearestDivider(*hz, 2);  // at most 1 MHz per channel
        *hz = kRefHz / dacDivider_;
        return Z210_OK;
    });
}

// ---- streams ----

int32_t SimDevice::Configure(uint64_t s, uint32_t flags) {
    // Refused while running, because the engine's conversion plan was built from applied_.
    // Resetting expectedLch_ makes ProcessData expect logical channel 0 again.
    if (flags != 0) return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock&) {
        if (running_) return Z210_ERR_BUSY;
        applied_ = pending_;
        configured_ = true;
        expectedLch_ = 0;
        return Z210_OK;
    });
}

// Catches up first, so the time up to now is produced under the old mask. When the ADC stream is
// re-enabled during a run, it resumes at the next frame boundary: divider 20 and a frame of 100
// conversions at tick 4010 give next conversion 201, so it resumes at conversion 300.
int32_t SimDevice::StreamsEnable(uint64_t s, uint32_t mask) {
    if (mask & ~Z210_STREAMS_ALL) return Z210_ERR_BAD_PARAM;
    if ((mask & kDacStreams) && !model_.hasDac) return Z210_ERR_NOT_SUPPORTED;
    return Locked(s, [&](Lock&) {
        CatchUp();
        if ((mask & Z210_STREAM_ADC) && !(enabled_ & Z210_STREAM_ADC)) {
            // The ADC stream comes back at the next frame start, so data begin with logical channel 0.
            if (running_) {
                const int64_t frame = static_cast<int64_t>(applied_.table.size() + applied_.delay);
                const int64_t nextConversion = CeilDiv(ticks_, applied_.divider);
                adcResumeConversion_ = CeilDiv(nextConversion, frame) * frame;
            }
            expectedLch_ = 0;
        }
        enabled_ |= mask;
        wake_.notify_all();
        return Z210_OK;
    });
}

// Catches up first, so data up to this moment is still produced and played before the streams go
// off.
int32_t SimDevice::StreamsDisable(uint64_t s, uint32_t mask) {
    if (mask & ~Z210_STREAMS_ALL) return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock&) {
        CatchUp();
        enabled_ &= ~mask;
        wake_.notify_all();
        return Z210_OK;
    });
}

int32_t SimDevice::GetEnabledStreams(uint64_t s, uint32_t* mask) {
    if (!mask) return Z210_ERR_NULL_POINTER;
    return Locked(s, [&](Lock&) {
        *mask = enabled_;
        return Z210_OK;
    });
}

// A second start while running changes nothing. Words sent during a preload stay in the DAC ring
// and play from tick 0, while any other leftover words are dropped. The ADC buffer, overflow,
// conversion plan, DAC history and counters all start fresh from the applied setup.
int32_t SimDevice::StreamsStart(uint64_t s) {
    return Locked(s, [&](Lock&) {
        if (!configured_) return Z210_ERR_NOT_CONFIGURED;
        if (running_) return Z210_OK;
        adcRing_.Reserve(limits_.adcBufferWords);
        dacRing_.Reserve(limits_.dacFifoWords);
        if (!preloading_) dacRing_.Clear();
        preloading_ = false;
        running_ = true;
        startClockNs_ = clock_->NowNs();
        ticks_ = 0;
        runDacDivider_ = dacDivider_;
        adcRing_.Clear();
        overflow_ = false;
        adcResumeConversion_ = 0;
        PlanConversions();
        expectedLch_ = 0;
        for (auto& track : dacTrack_) track.clear();
        dacTrackFirst_ = 0;
        counters_ = {};
        wake_.notify_all();
        return Z210_OK;
    });
}

// The ADC ring is kept, so Recv can still drain it; the DAC ring is dropped.
int32_t SimDevice::StreamsStop(uint64_t s) {
    return Locked(s, [&](Lock&) {
        CatchUp();  // what was converted before the stop stays readable
        running_ = preloading_ = false;
        dacRing_.Clear();
        wake_.notify_all();
        return Z210_OK;
    });
}

// Refused while running. Sent words then fill the ring without playing, because CatchUp does
// nothing until running_, and StreamsStart keeps them.
int32_t SimDevice::PreloadStart(uint64_t s) {
    if (!model_.hasDac) return Z210_ERR_NOT_SUPPORTED;
    return Locked(s, [&](Lock&) {
        if (running_) return Z210_ERR_BUSY;
        dacRing_.Reserve(limits_.dacFifoWords);
        dacRing_.Clear();
        preloading_ = true;
        return Z210_OK;
    });
}

// Waits until done holds, the deadline passes, or the shorter of 20 ms and the real time the
// needed ticks take at the current speed has elapsed: 20,000 ticks at speed 1 are 10 ms. It
// returns false on a passed deadline or a session no longer valid; otherwise the caller catches up
// and looks again.
template <class Predicate>
bool SimDevice::WaitForProgress(Lock& lock, uint64_t session, int64_t ticksNeeded,
                                std::chrono::steady_clock::time_point deadline, Predicate done) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    auto until = std::min(deadline, now + kLongestWait);
    if (limits_.speed > 0) {
        const double ns = static_cast<double>(ticksNeeded) * (1e9 / kRefHz) / limits_.speed;
        if (ns < 2e7) until = std::min(until, now + std::chrono::nanoseconds(static_cast<int64_t>(ns)));
    }
    wake_.wait_until(lock, until, done);
    return Check(session) == Z210_OK;
}

// Waits until count words are buffered, the ADC stops producing (stopped, disabled or overflowed),
// or the timeout passes, and then returns what is buffered, possibly fewer words or 0. Unpaced, it
// advances device time by just enough ticks and never waits, so the timeout does not apply. An
// overflow is reported only once the buffer is empty.
int32_t SimDevice::Recv(uint64_t s, uint32_t* words, uint32_t count, uint32_t timeoutMs) {
    if (!words) return Z210_ERR_NULL_POINTER;
    // The word count must fit the int32_t return, which carries either a count or a negative
    // error.
    if (count > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock& lock) -> int32_t {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            CatchUp();
            if (adcRing_.Size() >= count || !AdcProducing()) break;
            const auto missing = static_cast<uint32_t>(count - adcRing_.Size());
            if (limits_.speed <= 0) {
                AdvanceTo(ticks_ + TicksForAdcWords(missing));
                continue;
            }
            const uint64_t session = s;
            if (!WaitForProgress(lock, s, TicksForAdcWords(missing), deadline,
                                 [&] { return session != session_ || gone_ || !AdcProducing(); }))
                break;
        }
        if (int32_t e = Check(s)) return e;
        if (adcRing_.Size() == 0 && overflow_) return Z210_ERR_OVERFLOW;  // good data first, then the error
        return static_cast<int32_t>(adcRing_.Read(words, count));
    });
}

// Returns how many words were accepted, which can be fewer than count after the timeout. With the
// DAC streams disabled it returns 0 without error, even when the streams are not running.
int32_t SimDevice::Send(uint64_t s, const uint32_t* words, uint32_t count, uint32_t timeoutMs) {
    if (!words) return Z210_ERR_NULL_POINTER;
    if (count > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock& lock) -> int32_t {
        if (!(enabled_ & kDacStreams)) return 0;  // the DAC streams are off: nothing is taken
        if (!running_ && !preloading_) return Z210_ERR_STREAM_STATE;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        uint32_t accepted = 0;
        for (;;) {
            CatchUp();
            if (!(enabled_ & kDacStreams) || (!running_ && !preloading_)) break;
            accepted += static_cast<uint32_t>(dacRing_.Write(words + accepted, count - accepted));
            if (accepted == count) break;
            const uint32_t missing = count - accepted;
            // Unpaced, device time moves just far enough for the DAC to consume the missing words,
            // which also advances ADC production.
            if (running_ && limits_.speed <= 0) {
                AdvanceTo(ticks_ + TicksForDacWords(missing));
                continue;
            }
            // While preloading nothing consumes words, so the wait asks for an unreachable tick
            // count and falls back to polling every 20 ms until the deadline.
            const int64_t needed = running_ ? TicksForDacWords(missing) : std::numeric_limits<int32_t>::max();
            const uint64_t session = s;
            if (!WaitForProgress(lock, s, needed, deadline, [&] {
                    return session != session_ || gone_ || !(enabled_ & kDacStreams) || (!running_ && !preloading_);
                }))
                break;
        }
        if (int32_t e = Check(s)) return e;
        return static_cast<int32_t>(accepted);
    });
}

// ---- conversion ----

int32_t SimDevice::ProcessData(uint64_t s, const uint32_t* words, uint32_t count, uint32_t flags, double* values,
                               uint32_t capacity, uint32_t* written) {
    // count must not exceed capacity. Each word carries its logical channel in bits 31 to 24 and a
    // signed 24-bit code below. expectedLch_ persists across calls, so a stream split over several
    // calls continues. On a channel mismatch, written holds the number of words already converted.
    if (!words || !values || !written) return Z210_ERR_NULL_POINTER;
    if ((flags & ~Z210_PROCESS_VOLTS) || count > capacity) return Z210_ERR_BAD_PARAM;
    return Locked(s, [&](Lock&) {
        if (!configured_) return Z210_ERR_NOT_CONFIGURED;
        const auto channels = static_cast<uint32_t>(applied_.table.size());
        // Per logical channel: its offset, and its scale with the volts per code when asked for.
        std::vector<std::pair<double, double>> conversion(channels);
        for (uint32_t l = 0; l < channels; ++l) {
            const uint32_t range = applied_.table[l].range;
            // With the session pairs set to the device's factory pairs and Z210_PROCESS_VOLTS,
            // (raw + offset) * scale recovers the input in volts, because Convert codes volts *
            // codesPerRange / (range * Scale) - Offset.
            const double volts = (flags & Z210_PROCESS_VOLTS) ? kRangeVolts[range] / z210::kAdcCodesPerRange : 1.0;
            conversion[l] = {adcCoef_[range].Offset, adcCoef_[range].Scale * volts};
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t word = words[i];
            if ((word >> 24) != expectedLch_) {
                *written = i;
                return Z210_ERR_CHANNEL_ORDER;
            }
            // Shifting left then right arithmetically sign-extends bit 23: 0x01FFFFFF gives
            // 0xFFFFFF00 as int32_t, which is -256, and -256 >> 8 gives -1.
            const int32_t raw = static_cast<int32_t>(word << 8) >> 8;
            const auto& [offset, scale] = conversion[expectedLch_];
            values[i] = (raw + offset) * scale;
            if (++expectedLch_ == channels) expectedLch_ = 0;
        }
        *written = count;
        return Z210_OK;
    });
}

// For each sample it writes a dac1 word and then a dac2 word, skipping a null channel, so words
// needs samples times the number of given channels. Each word holds its channel in bit 16 and a
// 16-bit code below. Volts are scaled to codes first, then the session calibration is applied; the
// result is rounded and clamped to plus or minus 32767. A non-finite value stops with
// Z210_ERR_BAD_PARAM after the earlier words have been written.
int32_t SimDevice::PrepareData(uint64_t s, const double* dac1, const double* dac2, const uint32_t* digital,
                               uint32_t samples, uint32_t flags, uint32_t* words) {
    if (!words) return Z210_ERR_NULL_POINTER;
    if ((flags & ~(Z210_PREPARE_VOLTS | Z210_PREPARE_CALIBRATE)) || (!dac1 && !dac2)) return Z210_ERR_BAD_PARAM;
    if (digital || !model_.hasDac) return Z210_ERR_NOT_SUPPORTED;  // no digital outputs here
    return Locked(s, [&](Lock&) {
        const double* channel[2] = {dac1, dac2};
        uint32_t* out = words;
        for (uint32_t i = 0; i < samples; ++i) {
            for (uint32_t c = 0; c < 2; ++c) {
                if (!channel[c]) continue;
                double code = channel[c][i];
                if (!std::isfinite(code)) return Z210_ERR_BAD_PARAM;
                if (flags & Z210_PREPARE_VOLTS) code *= z210::kDacCodesPer5Volts / 5.0;
                if (flags & Z210_PREPARE_CALIBRATE) code = code * dacCoef_[c].Scale + dacCoef_[c].Offset;
                const auto value = static_cast<int16_t>(std::clamp(std::round(code), -32767.0, 32767.0));
                *out++ = c << 16 | static_cast<uint16_t>(value);
            }
        }
        return Z210_OK;
    });
}

int32_t SimDevice::GetNextExpectedLchNum(uint64_t s, uint32_t* lchannel) {
    if (!lchannel) return Z210_ERR_NULL_POINTER;
    return Locked(s, [&](Lock&) {
        *lchannel = expectedLch_;
        return Z210_OK;
    });
}

// ---- stream engine ----

bool SimDevice::AdcProducing() const { return running_ && (enabled_ & Z210_STREAM_ADC) && !overflow_; }

// The number of enabled DAC streams: 0, 1 or 2 words per DAC sample.
uint32_t SimDevice::DacWordsPerSample() const { return static_cast<uint32_t>(std::popcount(enabled_ & kDacStreams)); }

// Rounds the words up to whole frames and adds one frame for a stream caught mid-frame or in its
// delay. With 4 channels, delay 96 and divider 20, 10 words take (3 + 1) * 100 * 20 = 8000 ticks.
int64_t SimDevice::TicksForAdcWords(uint32_t words) const {
    const int64_t channels = static_cast<int64_t>(applied_.table.size());
    const int64_t frames = (words + channels - 1) / channels + 1;
    return frames * (channels + applied_.delay) * applied_.divider;
}

// Rounds the words up to whole samples, counting one word per sample when no DAC stream is
// enabled; 5 words on two streams take 3 samples, or 6 ticks at divider 2.
int64_t SimDevice::TicksForDacWords(uint32_t words) const {
    const int64_t perSample = std::max<uint32_t>(DacWordsPerSample(), 1);
    return (words + perSample - 1) / perSample * runDacDivider_;
}

// Elapsed nanoseconds times speed times 0.002 ticks per nanosecond, floored: 1 ms at speed 1 is
// 2000 ticks, at speed 0.5 it is 1000.
int64_t SimDevice::ClockTicks() const {
    const double elapsedNs = static_cast<double>(clock_->NowNs() - startClockNs_);
    return static_cast<int64_t>(std::floor(elapsedNs * limits_.speed * (kRefHz / 1e9)));
}

// Only a running, paced device follows the clock; unpaced device time moves only when Recv or Send
// calls AdvanceTo.
void SimDevice::CatchUp() {
    if (running_ && limits_.speed > 0) AdvanceTo(ClockTicks());
}

// Device time never goes back. It moves in slices of at most 10 ms, DAC before ADC in each slice,
// so the conversions in a slice can read that slice's DAC samples. The thread CPU time spent is
// added to engineCpuNs.
void SimDevice::AdvanceTo(int64_t tick) {
    if (ticks_ >= tick) return;
    const int64_t cpu0 = ThreadCpuNs();
    while (ticks_ < tick) {
        const int64_t next = std::min(tick, ticks_ + kSliceTicks);
        PlayDac(ticks_, next);
        ProduceAdc(ticks_, next);
        ticks_ = next;
    }
    counters_.engineCpuNs += ThreadCpuNs() - cpu0;
}

// DAC sample k plays at tick k * divider, for ticks in [t0, t1): divider 2 and ticks 0 to 5 play
// samples 0, 1 and 2. Each enabled stream pops one word; an empty ring leaves that output at its
// last value and counts one underrun for the sample. The word's bit 16 picks the output, whose
// volts undo the model's own DAC error.
void SimDevice::PlayDac(int64_t t0, int64_t t1) {
    const int64_t first = CeilDiv(t0, runDacDivider_);
    const int64_t end = CeilDiv(t1, runDacDivider_);
    if (first >= end) return;
    const uint32_t playing = enabled_ & kDacStreams;
    if (!playing) {  // outputs hold their value; nothing to remember
        for (auto& track : dacTrack_) track.clear();
        dacTrackFirst_ = end;
        return;
    }
    auto& track0 = dacTrack_[0];
    // A history that does not end just before the first new sample is restarted. Otherwise the
    // oldest samples beyond kDacHistory are dropped, before this slice's samples are added.
    if (dacTrackFirst_ + static_cast<int64_t>(track0.size()) != first) {
        for (auto& track : dacTrack_) track.clear();
        dacTrackFirst_ = first;
    } else if (track0.size() > kDacHistory) {
        const auto drop = static_cast<std::ptrdiff_t>(track0.size() - kDacHistory);
        for (auto& track : dacTrack_) track.erase(track.begin(), track.begin() + drop);
        dacTrackFirst_ += drop;
    }
    bool consumed = false;
    for (int64_t k = first; k < end; ++k) {
        bool underrun = false;
        for (uint32_t c = 0; c < 2; ++c) {
            if (!(playing & (Z210_STREAM_DAC1 << c))) continue;
            if (dacRing_.Size() == 0) {
                underrun = true;
                continue;
            }
            const uint32_t word = dacRing_.Pop();
            consumed = true;
            const uint32_t output = (word >> 16) & 1u;
            const auto code = static_cast<int16_t>(word & 0xFFFFu);
            const Z210_COEF& truth = model_.dacCoef[output];
            dacOut_[output] = (code - truth.Offset) / (truth.Scale * (z210::kDacCodesPer5Volts / 5.0));
        }
        if (underrun) ++counters_.dacUnderruns;
        ++counters_.dacSamples;
        dacTrack_[0].push_back(dacOut_[0]);
        dacTrack_[1].push_back(dacOut_[1]);
    }
    // Taking words frees room in the ring, so a Send waiting for room is woken.
    if (consumed) wake_.notify_all();
}

// A tick before the kept history reads the oldest sample kept, and a tick after it reads the
// current output.
double SimDevice::DacAt(int64_t tick, int channel) const {
    const auto& track = dacTrack_[channel];
    if (track.empty()) return dacOut_[channel];
    const int64_t index = FloorDiv(tick, runDacDivider_) - dacTrackFirst_;
    if (index < 0) return track.front();
    if (index >= static_cast<int64_t>(track.size())) return dacOut_[channel];
    return track[static_cast<size_t>(index)];
}

// Averages the averaging ticks ending at tick, weighting each held DAC value by the ticks it
// covers. With divider 2, averaging 3 and tick 10, ticks 8 and 9 take sample 4 and tick 10 takes
// sample 5, so the sum is divided by 3.
double SimDevice::DacMean(int64_t tick, uint32_t averaging, int channel) const {
    if (averaging == 1) return DacAt(tick, channel);
    // The output holds each sample for a DAC period: sum whole stretches of equal value.
    double sum = 0;
    for (int64_t t = tick - averaging + 1; t <= tick;) {
        const int64_t next = std::min(tick + 1, (FloorDiv(t, runDacDivider_) + 1) * runDacDivider_);
        sum += DacAt(t, channel) * static_cast<double>(next - t);
        t = next;
    }
    return sum / averaging;
}

// Built once from applied_ at StreamsStart. revisit is the ticks between two conversions of the
// same logical channel, one frame: (4 + 96) * 20 = 2000 ticks.
void SimDevice::PlanConversions() {
    conversions_.clear();
    const int64_t revisit = static_cast<int64_t>(applied_.table.size() + applied_.delay) * applied_.divider;
    for (const LogicalEntry& entry : applied_.table) {
        // Averaging uses the conversions of one divider period, so it can never exceed the divider.
        const auto averaging = std::min(entry.averaging, applied_.divider);
        InputSignal* minus = entry.mode == 1 ? &inputs_[entry.physical + 16] : nullptr;  // pair k, k+16
        const double range = kRangeVolts[entry.range];
        const Z210_COEF& truth = model_.adcCoef[entry.range];
        conversions_.push_back(Conversion{ChannelSignal(inputs_[entry.physical], minus, averaging, revisit), range,
                                          z210::kAdcCodesPerRange / (range * truth.Scale), truth.Offset});
    }
}

// The input at a conversion tick, clipped to the range and coded with the device's own error (a
// counter input gives its code as it is).
uint32_t SimDevice::Convert(size_t position, int64_t tick) {
    // The code is stored as volts * codesPerVolt - offset, so the device's true scale and offset
    // are the error that ProcessData's session pairs have to undo. A counter input returns its
    // code without clipping or rounding, with the channel position in bits 31 to 24.
    Conversion& c = conversions_[position];
    if (c.signal.Counts())
        return static_cast<uint32_t>(position) << 24 | static_cast<uint32_t>(c.signal.CounterCode(tick));
    const uint32_t averaging = c.signal.Averaging();
    const bool dac = c.signal.UsesDac();
    const double volts = std::clamp(
        c.signal.Volts(tick, dac ? DacMean(tick, averaging, 0) : 0.0, dac ? DacMean(tick, averaging, 1) : 0.0),
        -c.range, c.range);
    // Clamped to the 24-bit code range before rounding, so 2.5 becomes 3 and -2.5 becomes -3; the
    // mask then keeps 24 bits of two's complement.
    const double raw = std::clamp(volts * c.codesPerVolt - c.offset, double(-kAdcCodeMax), double(kAdcCodeMax));
    // Rounded half away from zero, without a library call.
    auto code = static_cast<int32_t>(raw);
    const double rest = raw - code;
    if (rest >= 0.5) ++code;
    if (rest <= -0.5) --code;
    return static_cast<uint32_t>(position) << 24 | (static_cast<uint32_t>(code) & 0xFFFFFFu);
}

// Converts in blocks straight into the input buffer; a full buffer stops the stream with an overflow.
void SimDevice::ProduceAdc(int64_t t0, int64_t t1) {
    // Conversion j happens at tick j * divider at position j % frame; positions at or beyond the
    // channel count are delay slots and are skipped. Production starts no earlier than
    // adcResumeConversion_, and a conversion at position 4 in a 100-slot frame of 4 channels jumps
    // to the next frame. A full ring sets overflow_, which stops AdcProducing until StreamsStart
    // clears it.
    if (!AdcProducing()) return;
    const int64_t divider = applied_.divider;
    const auto channels = static_cast<int64_t>(conversions_.size());
    const int64_t frame = channels + applied_.delay;
    const int64_t end = CeilDiv(t1, divider);
    int64_t j = std::max(CeilDiv(t0, divider), adcResumeConversion_);
    int64_t position = j % frame;
    std::array<uint32_t, 4096> block;
    for (;;) {
        if (position >= channels) {  // the inter-frame delay converts nothing
            j += frame - position;
            position = 0;
        }
        if (j >= end) return;
        // Each pass converts at most 4096 words and never more than the ring can take, so Write
        // always takes the whole block.
        const size_t room = std::min(adcRing_.Room(), block.size());
        if (room == 0) {
            overflow_ = true;
            wake_.notify_all();
            return;
        }
        size_t n = 0;
        for (; n < room && j < end && position < channels; ++n, ++j, ++position)
            block[n] = Convert(static_cast<size_t>(position), j * divider);
        adcRing_.Write(block.data(), n);
        counters_.adcWords += n;
    }
}

}  // namespace z210sim
