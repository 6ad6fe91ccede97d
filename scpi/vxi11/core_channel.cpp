/*
 * Turns ONC RPC call records into reply records for the VXI-11 core and abort programs, with each
 * link driving its own interpreter session. Receive queues a connection's records, and Run answers
 * them in order until a call parks in that connection's Waiting slot. Poll retries a parked call
 * through Attempt until it yields results or its deadline passes, and AbortCall can end it sooner.
 * Interpreter responses come back through Reply, either as the answer to an internal query (*STB?,
 * SYST:LOCK:REQ?) or into the link's output for device_read. DestroyLink keeps links_ and
 * sessions_ in step.
 */
#include "scpi/vxi11/core_channel.h"


#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace z210::scpi::vxi11 {

namespace {

// The MAV bit, ORed into device_readstb's status byte while the link holds unread output: for
// example, a *STB? answer of 4 with output pending gives 0x14 (20).
constexpr uint8_t kMessageAvailable = 0x10;

// The name is compared in lower case, so "INST0" and "Inst0" both pass; any other name makes
// create_link fail with NotAccessible.
bool IsInstrumentName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "inst0";
}

// Turns a relative timeout into a deadline. A timeout of 0 gives a deadline equal to now, which
// the >= tests in Attempt treat as already expired.
Clock::time_point After(Clock::time_point now, uint32_t milliseconds) { return now + std::chrono::milliseconds(milliseconds); }

std::string Success(uint32_t xid, const std::string& results) { return AcceptedReply(xid, AcceptStat::Success, results); }

}  // namespace

CoreChannel::CoreChannel(Interpreter& interpreter, CoreSide side, size_t maxClients)
    : interpreter_(interpreter), side_(std::move(side)), maxClients_(maxClients) {}

// The record is parsed here only to reject what is no call. It is queued raw and parsed again when
// Run reaches it, so calls queued behind a parked one keep their order.
bool CoreChannel::Receive(ConnectionId connection, std::string_view record, Clock::time_point now) {
    if (!ReadCall(record)) return false;
    connections_[connection].records.emplace_back(record);
    Run(connection, now);
    return true;
}

// Answers the queued records front to back. It stops when the queue is empty, the connection is
// gone, or a call has parked; a parked call holds back the rest until Poll or AbortCall empties
// the slot and calls Run again.
void CoreChannel::Run(ConnectionId id, Clock::time_point now) {
    for (;;) {
        const auto found = connections_.find(id);
        if (found == connections_.end() || found->second.waiting || found->second.records.empty()) return;
        const std::string record = std::move(found->second.records.front());
        found->second.records.pop_front();
        const std::optional<RpcCall> call = ReadCall(record);
        if (!call) continue;  // Receive let only calls in
        if (std::optional<std::string> reply = Answer(id, *call, now)) side_.send(id, std::move(*reply));
    }
}

// Checks run in RPC order: RPC version, program, program version, then procedure. The null
// procedure succeeds on either program, but only with empty arguments; the abort program offers
// device_abort alone.
std::optional<std::string> CoreChannel::Answer(ConnectionId id, const RpcCall& call, Clock::time_point now) {
    if (call.rpcVersion != kRpcVersion) return RpcMismatchReply(call.xid);
    if (call.program != kCoreProgram && call.program != kAbortProgram) return AcceptedReply(call.xid, AcceptStat::ProgUnavail);
    // The lowest and the highest supported versions are both the one channel version.
    if (call.version != kChannelVersion)
        return AcceptedReply(call.xid, AcceptStat::ProgMismatch, {}, kChannelVersion, kChannelVersion);
    if (call.procedure == static_cast<uint32_t>(CoreProc::Null)) {
        if (!call.arguments.empty()) return AcceptedReply(call.xid, AcceptStat::GarbageArgs);
        return Success(call.xid, {});
    }
    if (call.program == kAbortProgram) {
        if (call.procedure != kDeviceAbortProc) return AcceptedReply(call.xid, AcceptStat::ProcUnavail);
        return AbortCall(call, now);
    }
    return CoreCall(id, call, now);
}

// Ends every parked call on the named link, on whatever connection it waits, with error Abort,
// then lets each of those connections run its queue. An unknown link gets InvalidLink as the
// call's own result, not as an RPC error.
std::string CoreChannel::AbortCall(const RpcCall& call, Clock::time_point now) {
    const std::optional<uint32_t> lid = ReadLink(call.arguments);
    if (!lid) return AcceptedReply(call.xid, AcceptStat::GarbageArgs);
    if (!links_.contains(*lid)) return Success(call.xid, ErrorResults(DeviceError::InvalidLink));
    std::vector<ConnectionId> aborted;
    for (auto& [id, connection] : connections_) {
        if (!connection.waiting || connection.waiting->lid != *lid) continue;
        side_.send(id, Success(connection.waiting->xid, Failed(*connection.waiting, DeviceError::Abort)));
        connection.waiting.reset();
        aborted.push_back(id);
    }
    // The queues run only after the loop, so the abort's own reply goes out after every aborted
    // call's reply and after any replies from those queues.
    for (const ConnectionId id : aborted) Run(id, now);
    return Success(call.xid, ErrorResults(DeviceError::None));
}

// Decodes the arguments into a Waiting record. Procedures that never wait return their reply at
// once; the others fall through to a first Attempt and may park.
std::optional<std::string> CoreChannel::CoreCall(ConnectionId id, const RpcCall& call, Clock::time_point now) {
    const auto garbage = [&call] { return AcceptedReply(call.xid, AcceptStat::GarbageArgs); };
    const auto error = [&call](DeviceError code) { return Success(call.xid, ErrorResults(code)); };
    Waiting waiting;
    waiting.xid = call.xid;
    waiting.connection = id;
    waiting.proc = static_cast<CoreProc>(call.procedure);
    // Deadlines default to the far future, so a procedure that sets none never expires on it.
    waiting.lockDeadline = waiting.ioDeadline = Clock::time_point::max();
    switch (waiting.proc) {
        case CoreProc::CreateLink: {
            const std::optional<CreateLinkParms> parms = ReadCreateLink(call.arguments, kMaxDeviceName);
            if (!parms) return garbage();
            // A failed create_link reports link id 0. Without lockDevice the link is answered at
            // once. With lockDevice the call parks as a lock wait with waitlock forced on, so it
            // waits for the lock up to lock_timeout.
            const DeviceError made = CreateLink(id, *parms, waiting.lid);
            if (made != DeviceError::None) return Success(call.xid, CreateLinkResults(made, 0, abortPort_, kMaxRecvSize));
            if (!parms->lockDevice) return Success(call.xid, CreateLinkResults(made, waiting.lid, abortPort_, kMaxRecvSize));
            waiting.flags = kFlagWaitLock;
            waiting.lockDeadline = After(now, parms->lockTimeout);
            break;
        }
        case CoreProc::DeviceWrite: {
            // Attempt's write branch never tests ioDeadline, so only the lock deadline matters for
            // a write.
            std::optional<WriteParms> parms = ReadWrite(call.arguments, kMaxRecvSize);
            if (!parms) return garbage();
            waiting.lid = parms->lid;
            waiting.flags = parms->flags;
            waiting.lockDeadline = After(now, parms->lockTimeout);
            waiting.write = std::move(*parms);
            break;
        }
        case CoreProc::DeviceRead: {
            const std::optional<ReadParms> parms = ReadRead(call.arguments);
            if (!parms) return garbage();
            waiting.lid = parms->lid;
            waiting.flags = parms->flags;
            waiting.lockDeadline = After(now, parms->lockTimeout);
            waiting.ioDeadline = After(now, parms->ioTimeout);
            waiting.read = *parms;
            break;
        }
        case CoreProc::DeviceReadStb: case CoreProc::DeviceTrigger: case CoreProc::DeviceClear:
        case CoreProc::DeviceRemote: case CoreProc::DeviceLocal: case CoreProc::DeviceLock: {
            // device_lock's arguments carry no io_timeout, so its ioDeadline stays at the far
            // future and only lockDeadline bounds it.
            const std::optional<GenericParms> parms =
                waiting.proc == CoreProc::DeviceLock ? ReadLock(call.arguments) : ReadGeneric(call.arguments);
            if (!parms) return garbage();
            waiting.lid = parms->lid;
            waiting.flags = parms->flags;
            waiting.lockDeadline = After(now, parms->lockTimeout);
            if (waiting.proc != CoreProc::DeviceLock) waiting.ioDeadline = After(now, parms->ioTimeout);
            break;
        }
        case CoreProc::DeviceUnlock: {
            const std::optional<uint32_t> lid = ReadLink(call.arguments);
            if (!lid) return garbage();
            // Only the link's own connection may unlock it. A session that does not hold the lock
            // gets NoLock; otherwise SYST:LOCK:REL is sent through the session and the call
            // succeeds without waiting for it to run.
            Link* link = LinkOf(id, *lid);
            if (!link) return error(DeviceError::InvalidLink);
            if (interpreter_.Model().Lock().Owner() != link->session) return error(DeviceError::NoLock);
            interpreter_.Receive(link->session, {false, "SYST:LOCK:REL"});
            return error(DeviceError::None);
        }
        case CoreProc::DestroyLink: {
            const std::optional<uint32_t> lid = ReadLink(call.arguments);
            if (!lid) return garbage();
            if (!LinkOf(id, *lid)) return error(DeviceError::InvalidLink);
            // Destroying the link also closes its interpreter session.
            DestroyLink(*lid);
            return error(DeviceError::None);
        }
        case CoreProc::DeviceEnableSrq:
            return IsEnableSrq(call.arguments) ? error(DeviceError::NotSupported) : garbage();
        case CoreProc::DeviceDocmd:
            return IsDocmd(call.arguments, kMaxRecvSize) ? Success(call.xid, DocmdResults(DeviceError::NotSupported))
                                                         : garbage();
        case CoreProc::CreateIntrChan:
            return IsRemoteFunc(call.arguments) ? error(DeviceError::NotSupported) : garbage();
        case CoreProc::DestroyIntrChan:
            // No interrupt channel is ever made, so there is none to destroy.
            return call.arguments.empty() ? error(DeviceError::ChannelNotEstablished) : garbage();
        default:
            return AcceptedReply(call.xid, AcceptStat::ProcUnavail);
    }
    // The call is stored before its first Attempt. If it completes at once, the slot is emptied
    // and the reply returned; otherwise nothing is returned, and Run stops with the call parked.
    Connection& connection = connections_[id];
    connection.waiting = std::move(waiting);
    std::optional<std::string> results = Attempt(*connection.waiting, now);
    if (!results) return std::nullopt;
    connection.waiting.reset();
    return Success(call.xid, *results);
}

// Returns nothing only after setting until, the deadline Poll must retry by. A link that has gone,
// or that belongs to another connection, fails the call with InvalidLink.
std::optional<std::string> CoreChannel::Attempt(Waiting& waiting, Clock::time_point now) {
    Link* link = LinkOf(waiting.connection, waiting.lid);
    if (!link) return Failed(waiting, DeviceError::InvalidLink);
    const auto waitUntil = [&waiting](Clock::time_point deadline) {
        waiting.until = deadline;
        return std::optional<std::string>();
    };
    // The lock test comes first for every procedure. A lock held by another session fails the call
    // with Locked unless waitlock is set and lockDeadline is still ahead.
    if (LockedElsewhere(*link)) {
        if ((waiting.flags & kFlagWaitLock) == 0 || now >= waiting.lockDeadline) return Failed(waiting, DeviceError::Locked);
        return waitUntil(waiting.lockDeadline);
    }
    switch (waiting.proc) {
        case CoreProc::DeviceWrite:
            // With the END flag, text left unterminated is closed with a newline so its last line
            // runs. The whole data length is reported as written.
            Deliver(*link, waiting.write.data, (waiting.flags & kFlagEnd) != 0);
            return WriteResults(DeviceError::None, static_cast<uint32_t>(waiting.write.data.size()));
        case CoreProc::DeviceRead: {
            // With termchar set, a read stops after the first matching byte. The read completes as
            // soon as any response is queued; otherwise it waits, for example parked at t with
            // io_timeout 500 ms, until t+500 ms, and then fails with Timeout.
            const std::optional<char> term =
                (waiting.flags & kFlagTermChar) != 0 ? std::optional<char>(waiting.read.termChar) : std::nullopt;
            if (std::optional<ReadPiece> piece = link->output.Take(waiting.read.requestSize, term))
                return ReadResults(DeviceError::None, piece->reason, piece->data);
            if (now >= waiting.ioDeadline) return Failed(waiting, DeviceError::Timeout);
            return waitUntil(waiting.ioDeadline);
        }
        case CoreProc::DeviceReadStb: {
            // *STB? is sent only once the link's own lines are done, so its answer cannot be taken
            // for a client response. queried stops a retry from sending it twice; the answer
            // arrives through Reply into link->answer.
            if (!waiting.queried) {
                if (interpreter_.Pending(link->session)) {
                    if (now >= waiting.ioDeadline) return Failed(waiting, DeviceError::Timeout);
                    return waitUntil(waiting.ioDeadline);
                }
                AskInternally(*link, "*STB?");
                waiting.queried = true;
            }
            if (!link->answer) {
                if (now >= waiting.ioDeadline) return Failed(waiting, DeviceError::Timeout);
                return waitUntil(waiting.ioDeadline);
            }
            // The answer is read as a decimal integer; text with no leading number gives 0.
            const int stb = std::atoi(link->answer->c_str());
            link->answer.reset();
            return ReadStbResults(DeviceError::None,
                                  static_cast<uint8_t>(stb | (link->output.Empty() ? 0 : kMessageAvailable)));
        }
        case CoreProc::DeviceTrigger:
            interpreter_.Receive(link->session, {false, "*TRG"});
            return ErrorResults(DeviceError::None);
        case CoreProc::DeviceClear:
            // Drops queued responses and any partial line, and marks responses of lines still
            // running for dropping. Poll lifts the mark once the session has nothing pending, and
            // any new write lifts it at once.
            link->output.Clear();
            link->framer = LineFramer();
            link->discarding = interpreter_.Pending(link->session);
            return ErrorResults(DeviceError::None);
        case CoreProc::DeviceLock: case CoreProc::CreateLink: {
            // SYSTem:LOCK:REQuest? runs at once for a session with nothing pending, as it touches only
            // its own connection; while the link's own lines run, the call waits like one locked out.
            if (interpreter_.Model().Lock().Owner() != link->session && !interpreter_.Pending(link->session))
                AskInternally(*link, "SYST:LOCK:REQ?");
            // Ownership is read from the model, not from the query's text, so the stored answer is
            // discarded once the lock is held.
            if (interpreter_.Model().Lock().Owner() == link->session) {
                link->answer.reset();
                return waiting.proc == CoreProc::DeviceLock
                           ? ErrorResults(DeviceError::None)
                           : CreateLinkResults(DeviceError::None, waiting.lid, abortPort_, kMaxRecvSize);
            }
            // Without waitlock the call fails at once with Locked; with it, Poll retries the call
            // until lockDeadline.
            if (now >= waiting.lockDeadline || (waiting.flags & kFlagWaitLock) == 0) return Failed(waiting, DeviceError::Locked);
            return waitUntil(waiting.lockDeadline);
        }
        default:
            // Remote, local and any other procedure that reaches here succeed with no effect.
            return ErrorResults(DeviceError::None);  // remote and local: the instrument is always remote
    }
}

// Builds each procedure's error reply with an empty or zero payload. A parked create_link first
// destroys the link it already made, then reports link id 0.
std::string CoreChannel::Failed(const Waiting& waiting, DeviceError error) {
    switch (waiting.proc) {
        case CoreProc::CreateLink:
            DestroyLink(waiting.lid);
            return CreateLinkResults(error, 0, abortPort_, kMaxRecvSize);
        case CoreProc::DeviceWrite:
            return WriteResults(error, 0);
        case CoreProc::DeviceRead:
            return ReadResults(error, 0, {});
        case CoreProc::DeviceReadStb:
            return ReadStbResults(error, 0);
        default:
            return ErrorResults(error);
    }
}

// The device name is checked before the client limit. Links and the other side's clients share one
// limit: with maxClients 4, three links plus one raw-socket client make the next create_link fail
// with OutOfResources.
DeviceError CoreChannel::CreateLink(ConnectionId id, const CreateLinkParms& parms, uint32_t& lid) {
    if (!IsInstrumentName(parms.device)) return DeviceError::NotAccessible;
    if (links_.size() + side_.otherClients() >= maxClients_) {
        side_.log("VXI-11: отказано в связи: уже " + std::to_string(maxClients_) + " клиента");
        return DeviceError::OutOfResources;
    }
    // Id 0 is skipped after the counter wraps, since 0 is what a failed create_link reports.
    if (nextLid_ == 0) ++nextLid_;
    lid = nextLid_++;
    const SessionId session = interpreter_.Open();
    Link& link = links_[lid];
    link.connection = id;
    link.session = session;
    sessions_[session] = lid;
    side_.log("клиент " + std::to_string(session) + " подключён по VXI-11 (связь " + std::to_string(lid) + ")");
    return DeviceError::None;
}

void CoreChannel::DestroyLink(uint32_t lid) {
    const auto found = links_.find(lid);
    if (found == links_.end()) return;
    // The link is moved out and erased before the session is closed, so neither map holds it when
    // Close runs. Close receives the text the framer left unterminated.
    const Link link = std::move(found->second);
    links_.erase(found);
    sessions_.erase(link.session);
    side_.log("клиент " + std::to_string(link.session) + " отключился (VXI-11, связь " + std::to_string(lid) + ")");
    interpreter_.Close(link.session, link.framer.Unterminated());
}

CoreChannel::Link* CoreChannel::LinkOf(ConnectionId id, uint32_t lid) {
    const auto found = links_.find(lid);
    return found != links_.end() && found->second.connection == id ? &found->second : nullptr;
}

bool CoreChannel::LockedElsewhere(const Link& link) const {
    const SessionId owner = interpreter_.Model().Lock().Owner();
    return owner != kNoSession && owner != link.session;
}

// Any write ends device_clear's discarding, so responses to the new lines reach the output.
void CoreChannel::Deliver(Link& link, std::string_view data, bool end) {
    link.discarding = false;
    std::vector<FramedLine> lines = link.framer.Append(data);
    // The newline is added only when text is left unterminated, so data already ending in a
    // newline gives no extra empty line.
    if (end && !link.framer.Unterminated().empty()) {
        std::vector<FramedLine> last = link.framer.Append("\n");
        lines.insert(lines.end(), std::make_move_iterator(last.begin()), std::make_move_iterator(last.end()));
    }
    const SessionId session = link.session;
    for (FramedLine& line : lines) interpreter_.Receive(session, std::move(line));
}

// Clears any older answer and claims the session's next response for this query, which Reply then
// stores in answer instead of the output.
void CoreChannel::AskInternally(Link& link, const std::string& line) {
    link.answer.reset();
    link.awaitingAnswer = true;
    interpreter_.Receive(link.session, {false, line});
}

// Responses of sessions that are not links are ignored. An awaited internal answer is stored
// without one trailing newline, so "4\n" becomes "4". Other responses go to the output unless the
// link is discarding; LinkOutput::Add drops empty ones.
void CoreChannel::Reply(SessionId session, const std::string& line) {
    const auto found = sessions_.find(session);
    if (found == sessions_.end()) return;
    Link& link = links_.at(found->second);
    if (link.awaitingAnswer) {
        link.awaitingAnswer = false;
        link.answer = line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
        return;
    }
    if (!link.discarding) link.output.Add(line);
}

// First lifts discarding for links whose session has finished, then retries each parked call. The
// ids are copied and each is looked up again, so a connection removed during the loop is skipped.
void CoreChannel::Poll(Clock::time_point now) {
    for (auto& [lid, link] : links_)
        if (link.discarding && !interpreter_.Pending(link.session)) link.discarding = false;
    std::vector<ConnectionId> ids;
    for (const auto& entry : connections_) ids.push_back(entry.first);
    for (const ConnectionId id : ids) {
        const auto found = connections_.find(id);
        if (found == connections_.end() || !found->second.waiting) continue;
        std::optional<std::string> results = Attempt(*found->second.waiting, now);
        if (!results) continue;
        const uint32_t xid = found->second.waiting->xid;
        // The reply is sent before Run, so it precedes the replies of the calls queued behind it.
        connections_[id].waiting.reset();
        side_.send(id, Success(xid, *results));
        Run(id, now);
    }
}

// The earliest until among the parked calls.
std::optional<Clock::time_point> CoreChannel::NextDeadline() const {
    std::optional<Clock::time_point> next;
    for (const auto& [id, connection] : connections_) {
        if (!connection.waiting) continue;
        if (!next || connection.waiting->until < *next) next = connection.waiting->until;
    }
    return next;
}

// A connection is busy while it has a parked or queued call, or while a line of one of its links
// is still pending in the interpreter.
bool CoreChannel::Busy(ConnectionId connection) const {
    const auto found = connections_.find(connection);
    if (found != connections_.end() && (found->second.waiting || !found->second.records.empty())) return true;
    return std::any_of(links_.begin(), links_.end(), [this, connection](const auto& entry) {
        return entry.second.connection == connection && interpreter_.Pending(entry.second.session);
    });
}

// Forgets the connection's queue and parked call without replying, then destroys each link it
// owned, which closes their sessions.
void CoreChannel::Closed(ConnectionId connection) {
    connections_.erase(connection);
    std::vector<uint32_t> gone;
    for (const auto& [lid, link] : links_)
        if (link.connection == connection) gone.push_back(lid);
    for (const uint32_t lid : gone) DestroyLink(lid);
}

// Parked and queued calls are dropped unanswered. Links are destroyed from the front, since
// DestroyLink erases each one as it goes.
void CoreChannel::CloseAll() {
    connections_.clear();
    while (!links_.empty()) DestroyLink(links_.begin()->first);
}

}  // namespace z210::scpi::vxi11
