// The server's command interpreter: the connections' lines in, responses and log lines out,
// without a socket. Lines run one at a time in the order they arrived, each as a unit: while a
// line waits for what it asked of the device side (READ?, MEASure?, an INITiate followed by
// FETCh?, *OPC? or *WAI in the same line, *RST, a change of the outputs, SAMPle:RATE? of a new
// rate), the other connections' lines wait too, so nothing of theirs comes between its commands. A wait for a measurement
// without end, or for one an earlier line began (FETCh?, *OPC?, *WAI after an INITiate), holds
// only its own connection. While a connection holds the lock (SYSTem:LOCK:REQuest?), only its
// lines run. Each connection has its own error queue and status registers.
//
// Per IEEE 488.2, a new line from a connection whose query is still being answered interrupts the
// query: its response is dropped, a measurement that READ? or MEASure? started for it is aborted,
// and -410 is queued. A line that ends without its line feed when the connection closes is not
// run; when it holds a query, the log says -420. What a client sent is escaped in the log, and the
// errors of one line are logged when it is done, each text once with a count. Lines that wait hold at most kMaxWaitingBytes per
// connection; a line beyond that is dropped with -363.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scpi/commands/command_handlers.h"
#include "scpi/commands/instrument.h"
#include "scpi/parser/line_framer.h"
#include "scpi/parser/program_message.h"
#include "scpi/commands/session_status.h"

namespace z210::scpi {

// Where responses and log lines go.
class ReplyPort {
public:
    virtual ~ReplyPort() = default;
    // One response line of a connection, with its line feed.
    virtual void Reply(SessionId session, const std::string& line) = 0;
    virtual void Log(const std::string& text) = 0;
};

inline constexpr size_t kMaxWaitingBytes = 1 << 20;

class Interpreter {
public:
    Interpreter(const InstrumentStart& start, DevicePort& device, ReplyPort& replies);

    // A new connection.
    SessionId Open();
    // A line (or an overrun) of a connection, in the order it arrived.
    void Receive(SessionId session, FramedLine line);
    // The connection is gone; `unterminated` is what it sent after its last line feed.
    void Close(SessionId session, std::string_view unterminated);
    // An event of the device side.
    void OnDeviceEvent(const DeviceEvent& event);

    const Instrument& Model() const { return instrument_; }
    // Whether the connection waits for the device side.
    bool Waiting(SessionId session) const;
    // Whether the connection has lines that wait or run.
    bool Pending(SessionId session) const;

private:
    struct LineRun {
        std::string text;  // the line, for the log
        std::vector<ProgramUnit> units;
        std::optional<Error> syntaxError;  // after the units
        size_t next = 0;
        std::vector<Mnemonic> path;
        std::vector<std::string> responses;
        bool query = false;  // it holds a query, so a response is due when it ends
        uint64_t firstJob = 0;  // jobs from this one on were asked for by this line
        // The errors it gave, for the log: each text once, with how often, in order.
        std::vector<std::pair<std::string, size_t>> logged;
    };
    static constexpr size_t kNoUnit = SIZE_MAX;
    struct Parked {
        LineRun run;
        size_t unit = kNoUnit;  // the waiting unit; kNoUnit: only an abort is waited for
        ResolvedHeader header;
        WaitFor wait;
    };
    struct Input {
        uint64_t arrival = 0;
        FramedLine line;
    };
    struct Session {
        SessionStatus status;
        std::deque<Input> input;
        size_t inputBytes = 0;
        std::optional<Parked> parked;
    };

    // Runs waiting lines, oldest first, of connections that do not wait.
    void Pump();
    void Start(SessionId id, Session& session, const FramedLine& line);
    void Continue(SessionId id, Session& session, LineRun run);
    // Takes a unit's result; false when the line does not go on (it waits, or a command error
    // dropped the rest of it).
    bool Take(SessionId id, Session& session, LineRun& run, size_t unit, const ResolvedHeader& header, UnitResult result);
    void Finish(SessionId id, LineRun& run);
    void ResumeReady();
    void Interrupt(SessionId id, Session& session);
    void Report(SessionId id, Session& session, Error error, const std::string& line);
    // Whether the line keeps the others' lines waiting while it waits: it does for what it asked
    // the device side itself, but not for a measurement without end or one an earlier line began.
    bool HoldsOthers(const LineRun& run, const WaitFor& wait) const;
    void LetOthersGo(SessionId id);
    // Queues an error of a unit of the line; the log gets it once the line is done.
    void Report(Session& session, Error error, LineRun& run);
    void LogErrors(SessionId id, LineRun& run);
    // The instrument's conditions that changed since the last look are latched into every
    // connection's QUEStionable and OPERation events through its filters; when its measurement has ended, a pending
    // *OPC completes.
    void LatchConditions();

    Instrument instrument_;
    ReplyPort& replies_;
    std::map<SessionId, Session> sessions_;
    SessionId nextSession_ = 1;
    SessionId holder_ = kNoSession;  // the connection whose waiting line keeps the others' waiting
    uint64_t nextArrival_ = 0;
    uint16_t questionable_ = 0;  // the conditions at the last look
    uint16_t operation_ = 0;
};

}  // namespace z210::scpi
