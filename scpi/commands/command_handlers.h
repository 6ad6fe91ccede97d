// What each command of the tree does to the instrument and the connection's status, and what it
// answers. A command that has to wait for the device side says what for; its row of the tree says
// how it goes on then.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "scpi/commands/command_tree.h"
#include "scpi/commands/instrument.h"
#include "scpi/parser/program_message.h"
#include "scpi/commands/session_status.h"

namespace z210::scpi {

struct CommandCall {
    Instrument& instrument;
    SessionStatus& status;
    SessionId session = kNoSession;
    ResolvedHeader header;
    bool query = false;
    const std::vector<Parameter>& parameters;
};

// What a waiting command waits for.
enum class WaitKind {
    MeasurementEnd,  // the measurement `job` ended
    FirstRecord,     // the measurement `job` measured a record, or ended
    Answer,          // the job was answered
};

struct WaitFor {
    WaitKind kind = WaitKind::MeasurementEnd;
    uint64_t job = 0;
};

struct UnitResult {
    std::optional<std::string> response;
    std::optional<Error> error;
    std::optional<WaitFor> wait;

    static UnitResult Done() { return {}; }
    static UnitResult Answer(std::string text) { return {std::move(text), std::nullopt, std::nullopt}; }
    static UnitResult Fail(int code, std::string info = {}) { return {std::nullopt, Error{code, std::move(info)}, std::nullopt}; }
    static UnitResult Fail(Error error) { return {std::nullopt, std::move(error), std::nullopt}; }
    static UnitResult Await(WaitKind kind, uint64_t job) { return {std::nullopt, std::nullopt, WaitFor{kind, job}}; }
};

// The handler of the command's row.
UnitResult ExecuteCommand(const CommandCall& call);

// The command once its wait is over: the resume step of its row, or done when it has none.
UnitResult ResumeCommand(const CommandCall& call, const WaitFor& wait);

// Whether the wait is over.
bool WaitOver(const Instrument& instrument, const WaitFor& wait);

// The rows of each group of handlers (command_tree.cpp assembles the tree from them).
std::span<const TreeEntry> CommonRows();
std::span<const TreeEntry> LockRows();
std::span<const TreeEntry> StatusRows();
std::span<const TreeEntry> MeasurementRows();
std::span<const TreeEntry> SenseRows();
std::span<const TreeEntry> SourceRows();

// The resume step of a command that waited for the device side to answer a job: the job's error,
// if any.
UnitResult ReportJobError(const CommandCall& call, const WaitFor& wait);

// -108 when there are more parameters than `most`, -109 when fewer than `least`.
std::optional<Error> CheckArity(const CommandCall& call, size_t least, size_t most);

// The handler of a command without parameters: -108 for any, else `handler`.
template <CommandHandler handler>
UnitResult WithoutParameters(const CommandCall& call) {
    if (std::optional<Error> error = CheckArity(call, 0, 0)) return UnitResult::Fail(*error);
    return handler(call);
}

// The channels of a channel list, 0-based in the order written (ranges going down give their
// channels going down): -222 for a channel outside 1..32, -221 for one the connection mode lacks.
std::variant<std::vector<int>, Error> ChannelsOf(const InstrumentState& state, const Parameter& parameter);

// The error a set command gets while a measurement runs (-221), or nothing.
std::optional<Error> SettingBlocked(const Instrument& instrument);

}  // namespace z210::scpi
