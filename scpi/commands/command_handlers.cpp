#include "scpi/commands/command_handlers.h"

#include "scpi/parser/response_text.h"

namespace z210::scpi {

namespace {

bool IsCommon(CommandId id) { return id <= CommandId::SystemVersion; }
bool IsSense(CommandId id) { return id >= CommandId::VoltageRange && id <= CommandId::AcType; }
bool IsSource(CommandId id) { return id >= CommandId::SourceFunction; }

}  // namespace

UnitResult ExecuteCommand(const CommandCall& call) {
    const CommandId id = call.header.id;
    if (IsCommon(id)) return ExecuteCommonCommand(call);
    if (IsSense(id)) return ExecuteSenseCommand(call);
    if (IsSource(id)) return ExecuteSourceCommand(call);
    return ExecuteMeasurementCommand(call);
}

bool WaitOver(const Instrument& instrument, const WaitFor& wait) {
    const std::optional<Measurement>& running = instrument.Running();
    switch (wait.kind) {
        case WaitKind::MeasurementEnd: return !running || running->job != wait.job;
        case WaitKind::FirstRecord: return !running || running->job != wait.job || running->done > 0;
        case WaitKind::Answer: return instrument.Answered(wait.job);
    }
    return true;
}

UnitResult ResumeCommand(const CommandCall& call, const WaitFor& wait) {
    switch (wait.resume) {
        case Resume::Nothing: return UnitResult::Done();
        case Resume::Retry: return ExecuteCommand(call);
        case Resume::Fetch: return FetchRecord(call, 0);
        case Resume::OwnFetch: return FetchRecord(call, wait.job);
        case Resume::OperationComplete: return UnitResult::Answer("1");
        case Resume::SampleRate: {
            Error error = call.instrument.TakeAnswer(wait.job);
            if (error.code != kNoError) return UnitResult::Fail(std::move(error));
            const std::optional<double> rate = call.instrument.AdcRate();
            if (!rate) return UnitResult::Fail(kExecutionError, "rate not reported");
            return UnitResult::Answer(Nr3(*rate));
        }
        case Resume::JobError: {
            Error error = call.instrument.TakeAnswer(wait.job);
            if (error.code != kNoError) return UnitResult::Fail(std::move(error));
            return UnitResult::Done();
        }
    }
    return UnitResult::Done();
}

UnitResult FetchRecord(const CommandCall& call, uint64_t ownJob) {
    const Resume resume = ownJob != 0 ? Resume::OwnFetch : Resume::Fetch;
    if (const std::optional<Measurement>& running = call.instrument.Running()) {
        if (running->records != 0) return UnitResult::Await(WaitKind::MeasurementEnd, running->job, resume);
        if (running->done == 0) return UnitResult::Await(WaitKind::FirstRecord, running->job, resume);
    }
    if (const std::optional<std::vector<double>>& record = call.instrument.LastRecord()) return UnitResult::Answer(Nr3List(*record));
    if (ownJob != 0 && call.instrument.Failed(ownJob)) return UnitResult::Done();
    return UnitResult::Fail(kDataStale, "no record");
}

std::optional<Error> CheckArity(const CommandCall& call, size_t least, size_t most) {
    if (call.parameters.size() > most) return Error{kParameterNotAllowed, {}};
    if (call.parameters.size() < least) return Error{kMissingParameter, {}};
    return std::nullopt;
}

std::variant<std::vector<int>, Error> ChannelsOf(const InstrumentState& state, const Parameter& parameter) {
    if (parameter.kind != DataKind::ChannelList) return Error{kDataTypeError, "channel list expected"};
    std::vector<int> channels;
    for (const ChannelRange& range : parameter.channels) {
        for (const int number : {range.first, range.last})
            if (number < 1 || number > kChannelCount) return Error{kDataOutOfRange, "channel " + std::to_string(number)};
        const int step = range.first <= range.last ? 1 : -1;
        for (int number = range.first;; number += step) {
            if (!ChannelActive(state, number - 1))
                return Error{kSettingsConflict, "channel " + std::to_string(number) + " not in differential mode"};
            channels.push_back(number - 1);
            if (number == range.last) break;
        }
    }
    return channels;
}

std::optional<Error> SettingBlocked(const Instrument& instrument) {
    if (instrument.Running()) return Error{kSettingsConflict, "measurement in progress"};
    return std::nullopt;
}

}  // namespace z210::scpi
