/*
 * Shared plumbing of the command handlers. It dispatches a call to its row's handler or resume
 * step and decides whether a wait on the device side is over. It also holds the common checks of
 * parameter counts, channel lists and settings blocked by a running measurement.
 */
#include "scpi/commands/command_handlers.h"

namespace z210::scpi {

UnitResult ExecuteCommand(const CommandCall& call) { return call.header.entry->handler(call); }

bool WaitOver(const Instrument& instrument, const WaitFor& wait) {
    const std::optional<Measurement>& running = instrument.Running();
    switch (wait.kind) {
        // A measurement that no longer runs, or another job running in its place, ends the wait.
        case WaitKind::MeasurementEnd: return !running || running->job != wait.job;
        // FirstRecord is over as soon as one record of the job is done, without waiting for its
        // end.
        case WaitKind::FirstRecord: return !running || running->job != wait.job || running->done > 0;
        case WaitKind::Answer: return instrument.Answered(wait.job);
    }
    // Reached only for a value outside the enum; it counts as over, so no command waits on it.
    return true;
}

UnitResult ResumeCommand(const CommandCall& call, const WaitFor& wait) {
    const ResumeStep resume = call.header.entry->resume;
    return resume ? resume(call, wait) : UnitResult::Done();
}

UnitResult ReportJobError(const CommandCall& call, const WaitFor& wait) {
    Error error = call.instrument.TakeAnswer(wait.job);
    if (error.code != kNoError) return UnitResult::Fail(std::move(error));
    return UnitResult::Done();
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
        if (range.first < 1 || range.first > kChannelCount) return Error{kDataOutOfRange, "channel " + range.firstDigits};
        if (range.last < 1 || range.last > kChannelCount) return Error{kDataOutOfRange, "channel " + range.lastDigits};
        // A range written high to low, as 5:3, walks down through 5, 4, 3.
        const int step = range.first <= range.last ? 1 : -1;
        // The loop ends on reaching range.last, which the bounds checked above make reachable. A
        // single channel (first == last) gives one entry, and a channel written twice appears
        // twice.
        for (int number = range.first;; number += step) {
            // Numbers are 1-based as written, and the checked and stored index is number - 1. One
            // inactive channel fails the whole list, and the channels gathered so far are dropped.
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
