/*
 * Keeps the interpreter's model of the instrument and turns commands into device requests.
 * StartMeasurement, Trigger, Abort, ProgramRate and ApplyOutputs send requests to the DevicePort,
 * and every job is numbered from one counter. OnEvent takes the device side's events in order. It
 * advances the running measurement, stores readings, keeps the questionable bits, files job
 * answers for TakeAnswer and returns each error with the session it belongs to. An autoranging
 * measurement first runs a one-record ranging pass, and the end of that pass fires the real
 * records through FireNext.
 */
#include "scpi/commands/instrument.h"

#include <algorithm>

#include "scpi/commands/autorange.h"
#include "scpi/commands/reset_state.h"
#include "scpi/parser/response_text.h"

namespace z210::scpi {

Instrument::Instrument(const InstrumentStart& start, DevicePort& device)
    : device_(device), identity_(start.identity), reset_(start.reset), state_(StateOf(start.setup)) {
    // A start rate of 0 or below keeps adcFreq_'s initial value.
    if (start.adcFreq > 0) adcFreq_ = start.adcFreq;
    frame_ = start.frame;
    dacFreq_ = start.dacFreq;
}

void Instrument::Reset() {
    state_ = ResetState(reset_);
    // A reset discards both the fetched readings and the reading memory along with the settings.
    fetched_.reset();
    memory_.Clear();
    questionable_ = 0;
    RateChanged();
}

uint16_t Instrument::OperationCondition() const {
    uint16_t condition = 0;
    if (running_) condition |= kOperationMeasuring;
    if (running_ && running_->ranging) condition |= kOperationRanging;
    if (running_ && running_->armed) condition |= kOperationWaitingTrigger;
    if (state_.outputs[0] || state_.outputs[1]) condition |= kOperationOutputs;
    return condition;
}

uint64_t Instrument::StartMeasurement(SessionId initiator, bool implicit, bool single) {
    Measurement measurement;
    measurement.job = nextJob_++;
    // A single measurement keeps Measurement's defaults for source and counts; any other takes
    // them from the trigger settings.
    if (!single) {
        measurement.source = state_.triggerSource;
        measurement.triggers = state_.triggerCount;
        measurement.perTrigger = state_.sampleCount;
        measurement.timer = state_.triggerTimer;
    }
    // For example, a trigger count of 3 with a sample count of 5 gives 15 records. A trigger count
    // of 0 gives 0, which Measure takes as measuring until aborted.
    measurement.records = measurement.triggers * measurement.perTrigger;
    measurement.initiator = initiator;
    measurement.implicit = implicit;
    measurement.scan = state_.scan;
    measurement.functions = state_.functions;
    measurement.ranging = Autoranges(state_);
    running_ = std::move(measurement);
    // Each start begins with an empty fetch buffer and an empty reading memory.
    fetched_.emplace();
    memory_.Clear();
    // With autoranging, the one-record pass at the ranging set-up goes first. Its MeasurementEnded
    // clears ranging and calls FireNext.
    if (running_->ranging)
        device_.Measure(running_->job, RangingSetup(state_), 1, 0.0);
    else
        FireNext();
    return running_->job;
}

void Instrument::FireNext() {
    Measurement& measurement = *running_;
    const auto now = std::chrono::steady_clock::now();
    // The first firing stamps the start time. Timer triggers are spaced from that stamp rather
    // than from each other, so late answers do not push later triggers back.
    if (measurement.fired == 0) measurement.firstTrigger = now;
    switch (measurement.source) {
        case TriggerSource::Immediate:
            // Immediate: one request covers the records of every trigger, and all triggers count
            // as fired.
            measurement.fired = measurement.triggers;
            device_.Measure(measurement.job, SetupOf(state_), measurement.records, 0.0);
            return;
        case TriggerSource::Bus:
            measurement.armed = true;
            return;
        case TriggerSource::Timer: {
            // Trigger n is due at firstTrigger + n × timer. For example, with a 2 s timer and 3
            // fired, it is due 6 s after the first; when that time has passed, the delay is 0.
            const auto due = measurement.firstTrigger + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(measurement.timer * static_cast<double>(measurement.fired)));
            const double delay = std::max(0.0, std::chrono::duration<double>(due - now).count());
            ++measurement.fired;
            // The measurement counts as armed only while a delay remains before its records.
            measurement.armed = delay > 0;
            device_.Measure(measurement.job, SetupOf(state_), measurement.perTrigger, delay);
            return;
        }
    }
}

std::optional<Error> Instrument::Trigger() {
    // Only an armed, unaborted, bus-triggered measurement takes *TRG.
    if (!running_ || running_->source != TriggerSource::Bus || !running_->armed || running_->aborted)
        return Error{kTriggerIgnored, "no measurement waits for *TRG"};
    running_->armed = false;
    ++running_->fired;
    device_.Measure(running_->job, SetupOf(state_), running_->perTrigger, 0.0);
    return std::nullopt;
}

void Instrument::TakeRanges(const Record& record) {
    for (const int channel : running_->scan) {
        const auto k = static_cast<size_t>(channel);
        if (state_.autoRange[k] == AutoRange::Off) continue;
        // A channel missing from the ranging record keeps its range. A channel set to Once turns
        // Off after the pass either way.
        if (const Reading* reading = record.Find(channel + 1))
            state_.setup.ranges[k] = AutorangeIndex(*reading, state_.setup.amplitudeType);
        if (state_.autoRange[k] == AutoRange::Once) state_.autoRange[k] = AutoRange::Off;
    }
}

void Instrument::Abort() {
    if (!running_ || running_->aborted) return;
    // A bus measurement waiting for its trigger has no request on the device side. It therefore
    // ends at once, and no MeasurementEnded is awaited for it.
    if (running_->armed && running_->source == TriggerSource::Bus) {
        running_.reset();  // nothing of it is on the device side
        return;
    }
    // Otherwise it keeps running, marked aborted. A repeated Abort then sends nothing, and its
    // MeasurementEnded fires no further trigger.
    running_->aborted = true;
    device_.Abort(running_->job);
}

uint64_t Instrument::ProgramRate() {
    const uint64_t job = nextJob_++;
    // Registered as a job that is not an outputs job, so its JobDone answer is filed for
    // TakeAnswer.
    pendingJobs_[job] = {false, false};
    device_.ProgramRate(job, SetupOf(state_));
    return job;
}

// Prefers the DAC rate the device reported; otherwise it converts the set rate from kHz to Hz.
double Instrument::DacRate() const { return dacFreq_ > 0 ? dacFreq_ : state_.setup.dacRateKhz * 1000.0; }

std::optional<uint64_t> Instrument::ApplyOutputs(SessionId owner) {
    const DacPlan plan = DacPlanOf(state_);
    // An unchanged plan sends nothing and returns no job, and the owner then stays whoever sent
    // the plan last.
    if (plan == toldPlan_) return std::nullopt;
    toldPlan_ = plan;
    outputsOwner_ = owner;
    const uint64_t job = nextJob_++;
    pendingJobs_[job] = {true, false};
    device_.SetOutputs(job, SetupOf(state_));
    return job;
}

Error Instrument::TakeAnswer(uint64_t job) {
    const auto found = answers_.find(job);
    // A job that is unknown, or not yet answered, yields a default Error.
    if (found == answers_.end()) return {};
    Error error = std::move(found->second);
    answers_.erase(found);
    return error;
}

void Instrument::Abandon(uint64_t job) {
    answers_.erase(job);
    // The answer is dropped if it is already in. Otherwise the pending job is marked, so its
    // answer is not filed, and a failed outputs job is reported to the outputs owner.
    const auto pending = pendingJobs_.find(job);
    if (pending != pendingJobs_.end()) pending->second.abandoned = true;
}

std::optional<double> Instrument::FrameHz() const {
    // The reported frame rate applies only while its channel count matches the current scan.
    if (frame_.hz > 0 && frame_.channels == ScanChannelCount(state_)) return frame_.hz;
    return std::nullopt;
}

void Instrument::TakeRates(const DeviceEvent& event) {
    // A rate is taken only when the device reported it as positive; 0 means not reported.
    if (event.adcFreq > 0) adcFreq_ = event.adcFreq;
    if (event.frameFreq > 0) frame_ = {event.frameFreq, event.frameChannels};
    if (event.dacFreq > 0) dacFreq_ = event.dacFreq;
}

std::vector<RoutedError> Instrument::OnEvent(const DeviceEvent& event) {
    std::vector<RoutedError> errors;
    using Kind = DeviceEvent::Kind;
    switch (event.kind) {
        case Kind::Record: {
            // Records of any job other than the running one are dropped.
            if (!running_ || running_->job != event.job) break;
            // The ranging record only sets ranges: it counts as no record and stores nothing.
            if (running_->ranging) {
                TakeRanges(event.record);
                break;
            }
            running_->armed = false;
            ++running_->done;
            const std::vector<StoredReading> readings = ReadingsOf(event.record, running_->scan, running_->functions);
            // The questionable bits describe only the latest record: they are cleared, then set
            // for any overload or not-a-number reading.
            questionable_ = 0;
            for (const StoredReading& reading : readings) {
                if (reading.value == kOverloadValue) questionable_ |= kQuestionableVoltage;
                if (reading.value == kNotANumberValue) questionable_ |= kQuestionableFrequency;
            }
            if (fetched_) {
                fetched_->insert(fetched_->end(), readings.begin(), readings.end());
                while (fetched_->size() > ReadingMemory::kCapacity) fetched_->pop_front();
            }
            // Memory overflow is reported once per measurement, to its initiator.
            if (!memory_.Append(readings) && !running_->overflowReported) {
                running_->overflowReported = true;
                errors.emplace_back(running_->initiator, Error{kExecutionError, "reading memory full, oldest readings dropped"});
            }
            break;
        }
        case Kind::MeasurementEnded: {
            // Rates and a generator failure are taken even when the event is for a job that no
            // longer runs.
            TakeRates(event);
            if (event.outputsOff) {
                state_.outputs = {};
                // toldPlan_ becomes the plan with the outputs off, so a later ApplyOutputs that
                // turns them on is not skipped as unchanged.
                toldPlan_ = DacPlanOf(state_);
            }
            if (!running_ || running_->job != event.job) break;
            if (event.error.code != kNoError) {
                lastFailedJob_ = event.job;
                errors.emplace_back(running_->initiator, event.error);
            } else if (!running_->aborted && (running_->ranging || running_->triggers == 0 || running_->fired < running_->triggers)) {
                running_->ranging = false;
                FireNext();
                break;
            }
            running_.reset();
            break;
        }
        case Kind::JobDone: {
            TakeRates(event);
            const auto job = pendingJobs_.find(event.job);
            if (job == pendingJobs_.end()) break;
            // A failed outputs job turns the outputs off in the model. If no command still waits
            // for its answer, the error goes to the outputs owner.
            if (job->second.outputs && event.error.code != kNoError) {
                state_.outputs = {};
                toldPlan_ = DacPlanOf(state_);
                if (job->second.abandoned) errors.emplace_back(outputsOwner_, event.error);
            }
            // Only answers that a command still waits for are filed, so answers_ does not keep
            // abandoned jobs.
            if (!job->second.abandoned) answers_[event.job] = event.error;
            pendingJobs_.erase(job);
            break;
        }
        case Kind::OutputsFailed: {
            // A later generator failure also turns the outputs off and goes to the owner, or to
            // kNoSession once that session is gone.
            state_.outputs = {};
            toldPlan_ = DacPlanOf(state_);
            errors.emplace_back(outputsOwner_, event.error);
            break;
        }
    }
    return errors;
}

void Instrument::Forget(SessionId session) {
    // A leaving session drops its lock and its claim on the running measurement and the outputs;
    // their later errors go to kNoSession.
    lock_.Release(session);
    if (running_ && running_->initiator == session) running_->initiator = kNoSession;
    if (outputsOwner_ == session) outputsOwner_ = kNoSession;
}

}  // namespace z210::scpi
