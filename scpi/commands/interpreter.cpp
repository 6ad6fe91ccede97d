/*
 * Runs SCPI program lines from many connections against one shared Instrument. Lines queue per
 * Session; Pump starts the earliest-arrived runnable line, Continue runs its units in turn, and a
 * unit that must wait for the device parks the line until ResumeReady finds the wait over and
 * resumes it at that unit. A parked line can hold the others back through holder_, and the
 * SYSTem:LOCK owner keeps them out, but lines touching only their own connection pass both. New
 * input, closes and device events all end by resuming parked lines and pumping again.
 */
#include "scpi/commands/interpreter.h"

#include "scpi/commands/log_text.h"

#include <algorithm>
#include <utility>

namespace z210::scpi {

namespace {

// True for the SCPI command-error range, from kCommandError down to just above kExecutionError;
// Take ends the line only on these and lets other errors run on.
bool IsCommandError(int code) { return code <= kCommandError && code > kExecutionError; }

// Whether every command of the line touches only its own connection's status or answers what
// never changes: such a line runs even while another connection's line waits or holds the lock.
bool TouchesOnlyItsConnection(const FramedLine& line) {
    // Start only reports an error for an overrun or non-UTF-8 line, so such a line never reaches
    // the instrument.
    if (line.overrun || !IsUtf8(line.text)) return true;
    const ProgramMessage message = ParseProgramMessage(line.text);
    std::vector<Mnemonic> path;
    for (const ProgramUnit& unit : message.units) {
        const std::variant<ResolvedHeader, Error> resolved = ResolveHeader(unit, path);
        if (std::holds_alternative<Error>(resolved)) return true;  // it goes no further
        // Any command outside this list may read or change shared state, so one such unit holds
        // the whole line back.
        switch (std::get<ResolvedHeader>(resolved).entry->id) {
            case CommandId::Identify: case CommandId::ClearStatus: case CommandId::EventEnable:
            case CommandId::EventStatus: case CommandId::ServiceRequestEnable: case CommandId::StatusByte:
            case CommandId::SelfTest: case CommandId::SystemError: case CommandId::SystemErrorCount:
            case CommandId::SystemErrorAll: case CommandId::SystemErrorCode: case CommandId::SystemErrorCodeAll:
            case CommandId::SystemVersion: case CommandId::SystemLockRequest: case CommandId::SystemLockRelease:
            case CommandId::StatusPreset: case CommandId::QuestionableEvent: case CommandId::QuestionableCondition:
            case CommandId::QuestionableEnable: case CommandId::QuestionablePositive: case CommandId::QuestionableNegative:
            case CommandId::OperationEvent: case CommandId::OperationCondition: case CommandId::OperationEnable:
            case CommandId::OperationPositive: case CommandId::OperationNegative:
                break;
            default:
                return false;
        }
    }
    return true;
}

std::string Client(SessionId id) { return "клиент " + std::to_string(id); }

// An error as the log shows it: the response, then the server's own message when there is one.
std::string Logged(const Error& error) {
    return ErrorResponse(error) + (error.detail.empty() ? "" : " (" + error.detail + ")");
}

}  // namespace

Interpreter::Interpreter(const InstrumentStart& start, DevicePort& device, ReplyPort& replies)
    : instrument_(start, device), replies_(replies) {}

SessionId Interpreter::Open() {
    const SessionId id = nextSession_++;
    sessions_[id];
    return id;
}

bool Interpreter::Waiting(SessionId session) const {
    const auto found = sessions_.find(session);
    return found != sessions_.end() && found->second.parked.has_value();
}

bool Interpreter::Pending(SessionId session) const {
    const auto found = sessions_.find(session);
    return found != sessions_.end() && (found->second.parked.has_value() || !found->second.input.empty());
}

void Interpreter::Receive(SessionId id, FramedLine line) {
    const auto found = sessions_.find(id);
    if (found == sessions_.end()) return;
    Session& session = found->second;
    // The cap counts the text of lines still queued; a line that would pass it is dropped and
    // reported as an input buffer overrun.
    if (session.inputBytes + line.text.size() > kMaxWaitingBytes) {
        Report(id, session, {kInputBufferOverrun, "too many lines waiting"}, {});
        return;
    }
    session.inputBytes += line.text.size();
    // Arrival numbers are shared by all connections, so Pump runs lines across connections in the
    // order they came.
    session.input.push_back({nextArrival_++, std::move(line)});
    // A new line ends a parked query: its responses are never sent and a query-interrupted error
    // is reported.
    if (session.parked && session.parked->run.query) Interrupt(id, session);
    ResumeReady();
    Pump();
}

void Interpreter::Close(SessionId id, std::string_view unterminated) {
    const auto found = sessions_.find(id);
    if (found == sessions_.end()) return;
    Session& session = found->second;
    const ProgramMessage rest = ParseProgramMessage(unterminated);
    // Only an unterminated query is logged; the session goes away, so nothing reaches its status.
    if (std::any_of(rest.units.begin(), rest.units.end(), [](const ProgramUnit& unit) { return unit.query; }))
        replies_.Log(Client(id) + ": " + ErrorResponse({kQueryUnterminated, "no line feed"}) + " в \"" +
                     LoggedText(unterminated) + "\"");
    if (session.parked) {
        LogErrors(id, session.parked->run);
        if (session.parked->run.query) replies_.Log(Client(id) + ": отключился, не дождавшись ответа");
        if (session.parked->wait.kind == WaitKind::Answer) instrument_.Abandon(session.parked->wait.job);
    }
    const std::optional<Measurement>& running = instrument_.Running();
    // A READ? or MEASure? measurement of this connection has nobody left to answer, so it is
    // aborted; one started by INITiate keeps running.
    if (running && running->initiator == id && running->implicit) instrument_.Abort();
    instrument_.Forget(id);
    // Lines held back by this session's wait may now run, so the others are resumed and pumped
    // once it is erased.
    LetOthersGo(id);
    sessions_.erase(found);
    ResumeReady();
    Pump();
}

void Interpreter::OnDeviceEvent(const DeviceEvent& event) {
    for (auto& [id, error] : instrument_.OnEvent(event)) {
        const auto found = sessions_.find(id);
        if (found != sessions_.end())
            Report(id, found->second, std::move(error), {});
        else
            replies_.Log("прибор: " + Logged(error));
    }
    LatchConditions();
    ResumeReady();
    Pump();
}

void Interpreter::Pump() {
    for (;;) {
        auto next = sessions_.end();
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
            const Session& session = it->second;
            if (session.parked || session.input.empty()) continue;
            // While a parked line holds the others or another connection owns the lock, only lines
            // touching only their own connection may start.
            const bool held = holder_ != kNoSession || !instrument_.Lock().Lets(it->first);
            if (held && !TouchesOnlyItsConnection(session.input.front().line)) continue;
            // The earliest arrival among runnable fronts wins; the loop repeats until none is
            // left, since Start may finish a line at once.
            if (next == sessions_.end() || session.input.front().arrival < next->second.input.front().arrival) next = it;
        }
        if (next == sessions_.end()) return;
        Session& session = next->second;
        const FramedLine line = std::move(session.input.front().line);
        session.input.pop_front();
        session.inputBytes -= line.text.size();
        Start(next->first, session, line);
    }
}

void Interpreter::Start(SessionId id, Session& session, const FramedLine& line) {
    if (line.overrun) {
        Report(id, session, {kInputBufferOverrun, "line longer than 65536 bytes"}, {});
        return;
    }
    if (!IsUtf8(line.text)) {
        Report(id, session, {kSyntaxError, "not UTF-8"}, {});
        return;
    }
    ProgramMessage message = ParseProgramMessage(line.text);
    LineRun run;
    run.text = line.text;
    run.units = std::move(message.units);
    run.syntaxError = std::move(message.error);
    run.query = std::any_of(run.units.begin(), run.units.end(), [](const ProgramUnit& unit) { return unit.query; });
    // Jobs made by this line number at least firstJob; HoldsOthers uses it to tell the line's own
    // requests from older ones.
    run.firstJob = instrument_.NextJob();
    Continue(id, session, std::move(run));
}

void Interpreter::Continue(SessionId id, Session& session, LineRun run) {
    while (run.next < run.units.size()) {
        const size_t index = run.next++;
        const ProgramUnit& unit = run.units[index];
        std::variant<ResolvedHeader, Error> resolved = ResolveHeader(unit, run.path);
        // A header error ends the line: the units after it are not run.
        if (Error* error = std::get_if<Error>(&resolved)) {
            Report(session, std::move(*error), run);
            Finish(id, run);
            return;
        }
        const ResolvedHeader header = std::get<ResolvedHeader>(resolved);
        const CommandCall call{instrument_, session.status, id, header, unit.query, unit.parameters};
        if (!Take(id, session, run, index, header, ExecuteCommand(call))) return;
    }
    // The parser's syntax error is reported only after the units parsed before it have run.
    if (run.syntaxError) Report(session, std::move(*run.syntaxError), run);
    Finish(id, run);
}

bool Interpreter::Take(SessionId id, Session& session, LineRun& run, size_t unit, const ResolvedHeader& header,
                       UnitResult result) {
    // Latching after every unit lets each connection's event registers see a condition that one
    // command sets and a later one clears.
    LatchConditions();
    if (result.wait) {
        // The holder stays set until its line resumes, is interrupted or its connection closes.
        if (HoldsOthers(run, *result.wait)) holder_ = id;
        // A query that must wait while more lines are already queued is interrupted at once, as a
        // later arrival would interrupt it.
        const bool interrupted = run.query && !session.input.empty();
        session.parked = Parked{std::move(run), unit, header, *result.wait};
        if (interrupted) Interrupt(id, session);
        return false;
    }
    if (result.response) run.responses.push_back(std::move(*result.response));
    if (result.error) {
        const bool commandError = IsCommandError(result.error->code);
        Report(session, std::move(*result.error), run);
        if (commandError) {
            Finish(id, run);
            return false;
        }
    }
    return true;
}

void Interpreter::Finish(SessionId id, LineRun& run) {
    LogErrors(id, run);
    if (run.responses.empty()) return;
    std::string line;
    // A line's responses are joined by ';' into one reply ending in a line feed; a line without
    // responses sends nothing.
    for (const std::string& response : run.responses) line += (line.empty() ? "" : ";") + response;
    replies_.Reply(id, line + "\n");
}

void Interpreter::ResumeReady() {
    // After each resume the scan starts over, since the resumed line may have cleared holder_ or
    // changed what others wait on.
    for (bool resumed = true; resumed;) {
        resumed = false;
        for (auto& [id, session] : sessions_) {
            if (!session.parked || !WaitOver(instrument_, session.parked->wait)) continue;
            if (holder_ != kNoSession && holder_ != id) continue;  // its line goes on after the holder's
            Parked parked = std::move(*session.parked);
            session.parked.reset();
            LetOthersGo(id);
            // kNoUnit marks a wait for an interrupted measurement's end; it only unparks, and the
            // session's queued lines then start from Pump.
            if (parked.unit != kNoUnit) {
                const ProgramUnit& unit = parked.run.units[parked.unit];
                const CommandCall call{instrument_, session.status, id, parked.header, unit.query, unit.parameters};
                if (Take(id, session, parked.run, parked.unit, parked.header, ResumeCommand(call, parked.wait)))
                    Continue(id, session, std::move(parked.run));
            }
            resumed = true;
            break;
        }
    }
}

void Interpreter::Interrupt(SessionId id, Session& session) {
    LetOthersGo(id);
    Parked& parked = *session.parked;
    LogErrors(id, parked.run);
    if (parked.wait.kind == WaitKind::Answer) instrument_.Abandon(parked.wait.job);
    const std::optional<Measurement>& running = instrument_.Running();
    const std::string line = parked.run.text;
    if (running && running->initiator == id && running->implicit) {
        // The next line waits until the measurement it no longer wants has ended.
        const uint64_t job = running->job;
        instrument_.Abort();
        session.parked = Parked{{}, kNoUnit, {}, {WaitKind::MeasurementEnd, job}};
    } else {
        session.parked.reset();
    }
    Report(id, session, {kQueryInterrupted, "a new line arrived before the response"}, line);
}

void Interpreter::Report(SessionId id, Session& session, Error error, const std::string& line) {
    replies_.Log(Client(id) + ": " + Logged(error) + (line.empty() ? "" : " в \"" + LoggedText(line) + "\""));
    session.status.Report(std::move(error));
}

bool Interpreter::HoldsOthers(const LineRun& run, const WaitFor& wait) const {
    // A wait on a job made before the line started never holds the others.
    if (wait.job < run.firstJob) return false;
    if (wait.kind == WaitKind::Answer) return true;
    const std::optional<Measurement>& running = instrument_.Running();
    // A measurement wait holds others only while that measurement runs with a record count; with
    // records 0 it runs until aborted and would hold them indefinitely.
    return running && running->job == wait.job && running->records != 0;
}

void Interpreter::LetOthersGo(SessionId id) {
    if (holder_ == id) holder_ = kNoSession;
}

void Interpreter::Report(Session& session, Error error, LineRun& run) {
    std::string text = ErrorResponse(error);
    // Repeated errors in a line are logged once with a count: two identical errors give one entry
    // with count 2, while each still reaches the status queue.
    const auto same = std::find_if(run.logged.begin(), run.logged.end(), [&text](const auto& entry) { return entry.first == text; });
    if (same != run.logged.end())
        ++same->second;
    else
        run.logged.emplace_back(std::move(text), 1);
    session.status.Report(std::move(error));
}

void Interpreter::LatchConditions() {
    const uint16_t questionable = instrument_.QuestionableCondition();
    const uint16_t operation = instrument_.OperationCondition();
    // A measurement's end is the fall of kOperationMeasuring between two latches; it sets
    // Operation Complete for each session armed for it.
    const bool measurementEnded = (operation_ & kOperationMeasuring) && !(operation & kOperationMeasuring);
    for (auto& [id, session] : sessions_) {
        // questionable_ and operation_ hold the previous conditions, so each register latches the
        // transition from them to the new values.
        session.status.questionable.Latch(questionable_, questionable);
        session.status.operation.Latch(operation_, operation);
        if (measurementEnded && session.status.operationCompleteArmed) {
            session.status.operationCompleteArmed = false;
            session.status.eventStatus |= kOperationComplete;
        }
    }
    questionable_ = questionable;
    operation_ = operation;
}

void Interpreter::LogErrors(SessionId id, LineRun& run) {
    for (const auto& [text, count] : run.logged)
        replies_.Log(Client(id) + ": " + text + (count > 1 ? " (" + std::to_string(count) + " раз)" : "") + " в \"" +
                     LoggedText(run.text) + "\"");
    // Cleared so the same errors are not logged twice for one run.
    run.logged.clear();
}

}  // namespace z210::scpi
