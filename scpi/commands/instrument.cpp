#include "scpi/commands/instrument.h"

#include "scpi/commands/reset_state.h"

namespace z210::scpi {

Instrument::Instrument(const InstrumentStart& start, DevicePort& device)
    : device_(device), identity_(start.identity), reset_(start.reset), state_(StateOf(start.setup)) {
    if (start.adcFreq > 0) adcFreq_ = start.adcFreq;
    frame_ = start.frame;
    dacFreq_ = start.dacFreq;
}

void Instrument::Reset() {
    state_ = ResetState(reset_);
    fetched_.reset();
    memory_.Clear();
    RateChanged();
}

uint64_t Instrument::StartMeasurement(SessionId initiator, uint64_t records, bool implicit) {
    Measurement measurement;
    measurement.job = nextJob_++;
    measurement.records = records;
    measurement.initiator = initiator;
    measurement.implicit = implicit;
    measurement.scan = state_.scan;
    measurement.functions = state_.functions;
    running_ = std::move(measurement);
    fetched_.emplace();
    memory_.Clear();
    device_.Measure(running_->job, SetupOf(state_), records);
    return running_->job;
}

void Instrument::Abort() {
    if (!running_ || running_->aborted) return;
    running_->aborted = true;
    device_.Abort(running_->job);
}

uint64_t Instrument::ProgramRate() {
    const uint64_t job = nextJob_++;
    pendingJobs_[job] = {false, false};
    device_.ProgramRate(job, SetupOf(state_));
    return job;
}

double Instrument::DacRate() const { return dacFreq_ > 0 ? dacFreq_ : state_.setup.dacRateKhz * 1000.0; }

std::optional<uint64_t> Instrument::ApplyOutputs(SessionId owner) {
    const DacPlan plan = DacPlanOf(state_);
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
    if (found == answers_.end()) return {};
    Error error = std::move(found->second);
    answers_.erase(found);
    return error;
}

void Instrument::Abandon(uint64_t job) {
    answers_.erase(job);
    const auto pending = pendingJobs_.find(job);
    if (pending != pendingJobs_.end()) pending->second.abandoned = true;
}

std::optional<double> Instrument::FrameHz() const {
    if (frame_.hz > 0 && frame_.channels == ScanChannelCount(state_)) return frame_.hz;
    return std::nullopt;
}

void Instrument::TakeRates(const DeviceEvent& event) {
    if (event.adcFreq > 0) adcFreq_ = event.adcFreq;
    if (event.frameFreq > 0) frame_ = {event.frameFreq, event.frameChannels};
    if (event.dacFreq > 0) dacFreq_ = event.dacFreq;
}

std::vector<RoutedError> Instrument::OnEvent(const DeviceEvent& event) {
    std::vector<RoutedError> errors;
    using Kind = DeviceEvent::Kind;
    switch (event.kind) {
        case Kind::Record: {
            if (!running_ || running_->job != event.job) break;
            ++running_->done;
            const std::vector<StoredReading> readings = ReadingsOf(event.record, running_->scan, running_->functions);
            if (fetched_) {
                fetched_->insert(fetched_->end(), readings.begin(), readings.end());
                while (fetched_->size() > ReadingMemory::kCapacity) fetched_->pop_front();
            }
            if (!memory_.Append(readings) && !running_->overflowReported) {
                running_->overflowReported = true;
                errors.emplace_back(running_->initiator, Error{kExecutionError, "reading memory full, oldest readings dropped"});
            }
            break;
        }
        case Kind::MeasurementEnded: {
            TakeRates(event);
            if (event.outputsOff) {
                state_.outputs = {};
                toldPlan_ = DacPlanOf(state_);
            }
            if (!running_ || running_->job != event.job) break;
            if (event.error.code != kNoError) {
                lastFailedJob_ = event.job;
                errors.emplace_back(running_->initiator, event.error);
            }
            running_.reset();
            break;
        }
        case Kind::JobDone: {
            TakeRates(event);
            const auto job = pendingJobs_.find(event.job);
            if (job == pendingJobs_.end()) break;
            if (job->second.outputs && event.error.code != kNoError) {
                state_.outputs = {};
                toldPlan_ = DacPlanOf(state_);
                if (job->second.abandoned) errors.emplace_back(outputsOwner_, event.error);
            }
            if (!job->second.abandoned) answers_[event.job] = event.error;
            pendingJobs_.erase(job);
            break;
        }
        case Kind::OutputsFailed: {
            state_.outputs = {};
            toldPlan_ = DacPlanOf(state_);
            errors.emplace_back(outputsOwner_, event.error);
            break;
        }
    }
    return errors;
}

void Instrument::Forget(SessionId session) {
    lock_.Release(session);
    if (running_ && running_->initiator == session) running_->initiator = kNoSession;
    if (outputsOwner_ == session) outputsOwner_ = kNoSession;
}

}  // namespace z210::scpi
