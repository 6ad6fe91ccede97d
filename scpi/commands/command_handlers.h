// What each command of the tree does to the instrument and the connection's status, and what it
// answers. A command that has to wait for the device side says what for and how it goes on then.
#pragma once

#include <cstdint>
#include <optional>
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

// How a command goes on once its wait is over.
enum class Resume {
    Nothing,         // it is done
    Retry,           // it runs again from the start
    Fetch,           // it answers as FETCh?
    OwnFetch,        // it answers as FETCh? after the measurement it started itself
    OperationComplete,  // *OPC?: "1"
    SampleRate,      // SAMPle:RATE?: the rate programmed, or the job's error
    JobError,        // the job's error, if any
};

struct WaitFor {
    WaitKind kind = WaitKind::MeasurementEnd;
    uint64_t job = 0;
    Resume resume = Resume::Nothing;
};

struct UnitResult {
    std::optional<std::string> response;
    std::optional<Error> error;
    std::optional<WaitFor> wait;

    static UnitResult Done() { return {}; }
    static UnitResult Answer(std::string text) { return {std::move(text), std::nullopt, std::nullopt}; }
    static UnitResult Fail(int code, std::string info = {}) { return {std::nullopt, Error{code, std::move(info)}, std::nullopt}; }
    static UnitResult Fail(Error error) { return {std::nullopt, std::move(error), std::nullopt}; }
    static UnitResult Await(WaitKind kind, uint64_t job, Resume resume) { return {std::nullopt, std::nullopt, WaitFor{kind, job, resume}}; }
};

UnitResult ExecuteCommand(const CommandCall& call);

// The command once its wait is over.
UnitResult ResumeCommand(const CommandCall& call, const WaitFor& wait);

// Whether the wait is over.
bool WaitOver(const Instrument& instrument, const WaitFor& wait);

// The handlers of each group (command_handlers.cpp dispatches to them).
UnitResult ExecuteCommonCommand(const CommandCall& call);
UnitResult ExecuteMeasurementCommand(const CommandCall& call);
UnitResult ExecuteSenseCommand(const CommandCall& call);
UnitResult ExecuteSourceCommand(const CommandCall& call);

// FETCh? for the calling connection. ownJob: the measurement READ? or MEASure? started (0: none);
// when it failed, its failure was reported already and there is nothing more to say.
UnitResult FetchRecord(const CommandCall& call, uint64_t ownJob);

// -108 when there are more parameters than `most`, -109 when fewer than `least`.
std::optional<Error> CheckArity(const CommandCall& call, size_t least, size_t most);

// The channels of a channel list, 0-based in the order written (ranges going down give their
// channels going down): -222 for a channel outside 1..32, -221 for one the connection mode lacks.
std::variant<std::vector<int>, Error> ChannelsOf(const InstrumentState& state, const Parameter& parameter);

// The error a set command gets while a measurement runs (-221), or nothing.
std::optional<Error> SettingBlocked(const Instrument& instrument);

}  // namespace z210::scpi
