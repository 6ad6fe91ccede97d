// The instrument behind the connections: its state, the measurement in progress, the last record
// and the reading memory, the rates the device reported, and what the generator was last told.
// It hands requests to the device side and takes its events; which connection hears of what is
// the interpreter's business.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "scpi/commands/device_port.h"
#include "scpi/commands/instrument_lock.h"
#include "scpi/commands/instrument_state.h"
#include "scpi/commands/reading_memory.h"
#include "scpi/commands/status_register.h"
#include "scpi/parser/scpi_error.h"

namespace z210::scpi {

// A frame rate the device reported, and the channels of its frame.
struct FrameRate {
    double hz = 0.0;
    uint32_t channels = 0;
};

struct InstrumentStart {
    DeviceIdentity identity;
    InstrumentConfig setup;  // the set-up at the start (a settings file, or a fresh one)
    InstrumentConfig reset;  // a fresh Z210_Metr.ini: what ResetState does not set, *RST takes from it
    double adcFreq = 0.0;         // the ADC rate the device reported at the start; 0: not programmed
    FrameRate frame;              // its frame rate
    double dacFreq = 0.0;         // the DAC rate it took; 0: not set
};

// A measurement from its start until the device side says it ended: an autorange record first
// when a channel autoranges, then its triggers, each starting a group of records.
struct Measurement {
    uint64_t job = 0;
    uint64_t records = 1;  // 0: until aborted
    uint64_t done = 0;     // records measured so far
    TriggerSource source = TriggerSource::Immediate;
    uint64_t triggers = 1;    // 0: until aborted
    uint64_t perTrigger = 1;  // records per trigger
    double timer = 0.0;       // s between timer triggers
    uint64_t fired = 0;       // triggers handed to the device side
    std::chrono::steady_clock::time_point firstTrigger;
    bool ranging = false;  // the autorange record is being taken
    bool armed = false;    // waits for its next trigger
    SessionId initiator = kNoSession;
    bool implicit = false;  // started by READ? or MEASure?, not by INITiate
    bool aborted = false;
    // The scan list and functions it was started with: its readings follow them.
    std::vector<int> scan;
    std::array<Function, kChannelCount> functions{};
    bool overflowReported = false;
};

// An error for a connection (kNoSession: nobody's, to be logged only).
using RoutedError = std::pair<SessionId, Error>;

class Instrument {
public:
    Instrument(const InstrumentStart& start, DevicePort& device);

    InstrumentState& State() { return state_; }
    const InstrumentState& State() const { return state_; }
    const DeviceIdentity& Identity() const { return identity_; }
    // *RST: the ResetState, nothing measured, the last record gone; the outputs follow with
    // ApplyOutputs.
    void Reset();

    const std::optional<Measurement>& Running() const { return running_; }
    // Starts a measurement of the state's scan list by its trigger settings (single: one record at
    // once, as MEASure? takes it); implicit: started by READ? or MEASure?. The reading memory and
    // the last record are cleared. Returns its job.
    uint64_t StartMeasurement(SessionId initiator, bool implicit, bool single);
    // Asks the device side to end the measurement in progress (its end comes as an event); one
    // that waits for *TRG ends at once.
    void Abort();
    // *TRG: the measurement that waits for a bus trigger starts its next records; -211 when none
    // waits.
    std::optional<Error> Trigger();
    // Whether the measurement `job` ended with a failure.
    bool Failed(uint64_t job) const { return job == lastFailedJob_; }

    // The readings of the last measurement, record after record in scan order (at most
    // ReadingMemory::kCapacity, the newest); none after a set-up change (stale) or before any.
    const std::optional<std::deque<StoredReading>>& Fetched() const { return fetched_; }
    void MarkStale() { fetched_.reset(); }
    ReadingMemory& Memory() { return memory_; }
    const ReadingMemory& Memory() const { return memory_; }

    // The ADC rate the device runs at for the state's rate settings, when it is known.
    std::optional<double> AdcRate() const { return adcFreq_; }
    // The frame rate of the state's scan, when the device reported it for the rate settings and
    // as many channels.
    std::optional<double> FrameHz() const;
    // The rate settings changed: the rate must be programmed again to be known.
    void RateChanged() {
        adcFreq_.reset();
        frame_ = {};
    }
    // Asks the device side for the rate of the state's set-up; returns the job.
    uint64_t ProgramRate();
    // The DAC rate the device took (or, before it took one, the one asked for).
    double DacRate() const;

    // Tells the generator the state's outputs when they differ from what it last heard; the job
    // to wait for, or nothing when nothing changed.
    std::optional<uint64_t> ApplyOutputs(SessionId owner);

    // Whether the job (ProgramRate, ApplyOutputs) was answered, and its error (code 0: none),
    // taken once.
    bool Answered(uint64_t job) const { return answers_.contains(job); }
    Error TakeAnswer(uint64_t job);
    // Nobody waits for the job's answer any more.
    void Abandon(uint64_t job);

    // An event of the device side; the errors it brings and who they are for.
    std::vector<RoutedError> OnEvent(const DeviceEvent& event);

    // A connection left: nobody hears of its measurement or outputs any more, and a lock it held
    // is free.
    void Forget(SessionId session);

    // The QUEStionable condition: the last record's over-range readings and values without a tone.
    uint16_t QuestionableCondition() const { return questionable_; }
    // The OPERation condition: a measurement runs, autoranges or waits for its trigger; an output
    // is on.
    uint16_t OperationCondition() const;

    InstrumentLock& Lock() { return lock_; }
    const InstrumentLock& Lock() const { return lock_; }
    // The job the next request will have: jobs made later have larger numbers.
    uint64_t NextJob() const { return nextJob_; }

private:
    void TakeRates(const DeviceEvent& event);
    // Hands the running measurement's next trigger (all of them at once when immediate) to the
    // device side, or arms it for *TRG.
    void FireNext();
    // The autorange record's readings give the autoranging channels their ranges.
    void TakeRanges(const Record& record);

    DevicePort& device_;
    DeviceIdentity identity_;
    InstrumentConfig reset_;
    InstrumentState state_;
    std::optional<Measurement> running_;
    uint64_t lastFailedJob_ = 0;
    uint16_t questionable_ = 0;
    std::optional<std::deque<StoredReading>> fetched_;
    ReadingMemory memory_;
    std::optional<double> adcFreq_;
    FrameRate frame_;
    double dacFreq_ = 0.0;
    DacPlan toldPlan_;
    SessionId outputsOwner_ = kNoSession;
    uint64_t nextJob_ = 1;
    InstrumentLock lock_;
    struct PendingJob {
        bool outputs = false;  // ApplyOutputs, not ProgramRate
        bool abandoned = false;
    };
    std::map<uint64_t, PendingJob> pendingJobs_;
    std::map<uint64_t, Error> answers_;
};

}  // namespace z210::scpi
