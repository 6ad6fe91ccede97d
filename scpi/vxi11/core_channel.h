// The VXI-11 core and abort channels without a socket: ONC RPC records in, reply records out, one
// link per interpreter session, so a link's lines run exactly as a raw socket connection's do.
// Calls of one connection are answered in order, one at a time; a call that has to wait (a
// device_read before its response, a lock held elsewhere, *STB? behind the link's running lines)
// is parked until Poll finds it done or its time is up. device_abort on the abort channel ends a
// link's parked call with error 23.
//
// The standard lock is the instrument's SYSTem:LOCK: device_lock takes it for the link's session,
// so a link and a raw socket client exclude each other. While another session holds it, a call
// that needs the instrument waits for it up to its lock_timeout when it sets the waitlock flag, or
// fails at once with error 11. device_trigger sends *TRG (error 8 while the command tree has no
// *TRG) and device_readstb asks *STB? (with MAV
// when the link has a response unread); device_clear drops the link's unread responses and those
// still to come of lines it sent before. create_intr_chan, destroy_intr_chan, device_enable_srq
// and device_docmd answer 8 (not supported): the server raises no service request.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "scpi/commands/interpreter.h"
#include "scpi/parser/line_framer.h"
#include "scpi/vxi11/link_output.h"
#include "scpi/vxi11/rpc_message.h"
#include "scpi/vxi11/vxi11_messages.h"

namespace z210::scpi::vxi11 {

using ConnectionId = uint64_t;
using Clock = std::chrono::steady_clock;

// The largest device_write data a link takes (maxRecvSize) and the largest record read.
inline constexpr uint32_t kMaxRecvSize = 1 << 20;
inline constexpr size_t kMaxRecordBytes = kMaxRecvSize + 1024;
// Calls a connection may have queued behind one that waits; a client that sends more is dropped.
inline constexpr size_t kMaxQueuedCalls = 64;

struct CoreSide {
    // A reply record (not yet framed) to the connection.
    std::function<void(ConnectionId, std::string)> send;
    // The clients other than the links (the raw socket's), for the shared limit.
    std::function<size_t()> otherClients;
    std::function<void(const std::string&)> log;
};

class CoreChannel {
public:
    CoreChannel(Interpreter& interpreter, CoreSide side, size_t maxClients);
    CoreChannel(const CoreChannel&) = delete;
    CoreChannel& operator=(const CoreChannel&) = delete;

    // The port create_link names as the abort channel's.
    void SetAbortPort(uint16_t port) { abortPort_ = port; }
    // A record a connection sent; false when it is no call (a reply, or a header cut short): the
    // stream is not ONC RPC, and the connection should be closed.
    bool Receive(ConnectionId connection, std::string_view record, Clock::time_point now);
    // The connection is gone: its links are destroyed.
    void Closed(ConnectionId connection);
    // Whether the session is a link's; its responses then come to Reply.
    bool Owns(SessionId session) const { return sessions_.contains(session); }
    void Reply(SessionId session, const std::string& line);
    // Ends the parked calls that can end now (or whose time is up) and runs the calls queued behind.
    void Poll(Clock::time_point now);
    // When Poll has to run at the latest; nothing while no call waits.
    std::optional<Clock::time_point> NextDeadline() const;
    // Whether a call of the connection waits or a line of its links runs: it is not idle.
    bool Busy(ConnectionId connection) const;
    size_t Links() const { return links_.size(); }
    // The calls of the connection queued behind the one that waits.
    size_t Queued(ConnectionId connection) const {
        const auto found = connections_.find(connection);
        return found == connections_.end() ? 0 : found->second.records.size();
    }
    // Destroys every link (the server stops); the interpreter must still be there.
    void CloseAll();

private:
    // A call that may have to wait, with everything it needs to go on.
    struct Waiting {
        uint32_t xid = 0;
        ConnectionId connection = 0;
        CoreProc proc = CoreProc::Null;
        uint32_t lid = 0;
        uint32_t flags = 0;
        Clock::time_point lockDeadline;
        Clock::time_point ioDeadline;
        Clock::time_point until;  // the deadline of what it waits for now
        WriteParms write;
        ReadParms read;
        bool queried = false;  // *STB? was sent
    };
    struct Link {
        ConnectionId connection = 0;
        SessionId session = kNoSession;
        LineFramer framer;
        LinkOutput output;
        bool discarding = false;  // responses of lines sent before device_clear are dropped
        bool awaitingAnswer = false;  // an internal query's response is due
        std::optional<std::string> answer;
    };
    struct Connection {
        std::deque<std::string> records;
        std::optional<Waiting> waiting;
    };

    void Run(ConnectionId id, Clock::time_point now);
    // The reply record to a call; nothing when the call parked on the connection.
    std::optional<std::string> Answer(ConnectionId id, const RpcCall& call, Clock::time_point now);
    std::optional<std::string> CoreCall(ConnectionId id, const RpcCall& call, Clock::time_point now);
    std::string AbortCall(const RpcCall& call, Clock::time_point now);
    // The results of the waiting call when it is done; nothing while it still waits.
    std::optional<std::string> Attempt(Waiting& waiting, Clock::time_point now);
    // The results of the waiting call ended with an error.
    // A create_link that fails destroys its link.
    std::string Failed(const Waiting& waiting, DeviceError error);
    // A new link and its session, or why not.
    DeviceError CreateLink(ConnectionId id, const CreateLinkParms& parms, uint32_t& lid);
    void DestroyLink(uint32_t lid);
    // The link of the call when it belongs to the connection.
    Link* LinkOf(ConnectionId id, uint32_t lid);
    bool LockedElsewhere(const Link& link) const;
    void Deliver(Link& link, std::string_view data, bool end);
    // Sends a line whose one response is the link's own, not the client's; only while nothing of
    // the link is pending.
    void AskInternally(Link& link, const std::string& line);

    Interpreter& interpreter_;
    CoreSide side_;
    size_t maxClients_;
    uint16_t abortPort_ = 0;
    uint32_t nextLid_ = 1;
    std::map<uint32_t, Link> links_;
    std::map<SessionId, uint32_t> sessions_;
    std::map<ConnectionId, Connection> connections_;
};

}  // namespace z210::scpi::vxi11
