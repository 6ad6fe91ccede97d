/*
 * Accepts connections from the listener and gives each one an interpreter session and a
 * ClientSocket. The socket's handlers feed bytes through a per-connection LineFramer into the
 * interpreter, and Reply writes responses back on the same socket. Entries live in connections_
 * keyed by session, and Drop is the only place one leaves the map: it tells the interpreter,
 * passing any unterminated tail, and closes the socket. A half-closed connection stays until the
 * interpreter has nothing pending for it, which is rechecked after every batch of lines and every
 * device event. A timer closes silent ones.
 */
#include "scpi/server/connection_hub.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace z210::scpi {

namespace {

// Log prefix that names a session by its number.
std::string Client(SessionId session) { return "клиент " + std::to_string(session); }

}  // namespace

ConnectionHub::ConnectionHub(ServerLog& log, std::chrono::milliseconds idleLimit)
    : log_(log), idleLimit_(idleLimit), listener_([this](qintptr descriptor) { Accept(descriptor); }) {
    if (idleLimit_.count() > 0) {
        // The timer checks at a quarter of the limit, kept within 10 ms..1 s, so a connection
        // closes at most that late: 300 s gives 75 s, clamped to 1 s; 20 ms gives 5 ms, raised to
        // 10 ms.
        idleTimer_.setInterval(std::clamp(idleLimit_ / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(1000)));
        connect(&idleTimer_, &QTimer::timeout, this, [this] { CloseIdle(); });
        idleTimer_.start();
    }
}

ConnectionHub::~ConnectionHub() {
    // Cleared first so that the Drop calls in CloseAll neither call the interpreter nor ask it
    // about pending work.
    interpreter_ = nullptr;  // it may be gone already
    CloseAll();
}

bool ConnectionHub::Listen(const QHostAddress& address, uint16_t port, std::string& error) {
    if (listener_.listen(address, port)) return true;
    error = ListenFailureText(listener_.serverError());
    return false;
}

uint16_t ConnectionHub::Port() const { return listener_.serverPort(); }

void ConnectionHub::Accept(qintptr descriptor) {
    // At the limit, every connection is read first. One whose client has closed then reports its
    // input ended, and CloseFinished drops it, freeing a slot before the check below.
    if (connections_.size() + otherClients_() >= kMaxClients) ReadAll();
    const int handle = static_cast<int>(descriptor);
    // Also refused while no interpreter is set. The descriptor is closed directly because no
    // ClientSocket owns it yet.
    if (connections_.size() + otherClients_() >= kMaxClients || !interpreter_) {
        log_.Line("отказано " + PeerOf(handle) + ": уже " + std::to_string(kMaxClients) + " клиента");
        ::close(handle);
        return;
    }
    const SessionId session = interpreter_->Open();
    ClientSocket::Handlers handlers;
    handlers.bytes = [this, session](std::string_view bytes) { Take(session, bytes); };
    handlers.inputEnded = [this] { CloseFinished(); };
    handlers.failed = [this, session] { Drop(session, "отключился", true); };
    // The socket becomes a child of the hub and takes ownership of the descriptor.
    auto* socket = new ClientSocket(handle, std::move(handlers), this);
    connections_[session] = {socket, {}, Clock::now()};
    log_.Line(Client(session) + " подключён: " + socket->Peer());
    // Last step, because the handlers may run Take here or drop this very session.
    socket->ReadNow();
}

void ConnectionHub::Take(SessionId session, std::string_view bytes) {
    const auto found = connections_.find(session);
    if (found == connections_.end()) return;
    // Any bytes count as a sign of life, even part of a line.
    found->second.heard = Clock::now();
    for (FramedLine& line : found->second.framer.Append(bytes)) {
        interpreter_->Receive(session, std::move(line));
        // A line may have led to this session being dropped. The rest of its lines are then
        // discarded, and `found` must not be used again.
        if (!connections_.contains(session)) return;
    }
    // The lines just run may have left a half-closed connection with nothing pending.
    CloseFinished();
}

void ConnectionHub::OnDeviceEvent(const DeviceEvent& event) {
    if (!interpreter_) return;
    interpreter_->OnDeviceEvent(event);
    // The event may have completed pending work, so half-closed connections may now be closable.
    CloseFinished();
}

void ConnectionHub::CloseFinished() {
    // After each drop the scan starts over, because Drop erases from the map being iterated. It
    // repeats until a full pass closes nothing.
    for (bool closed = true; closed;) {
        closed = false;
        for (const auto& [session, connection] : connections_) {
            // Kept while the client may still send or the interpreter still has work pending for
            // it.
            if (!connection.socket->InputEnded() || (interpreter_ && interpreter_->Pending(session))) continue;
            Drop(session, "отключился", false);
            closed = true;  // closing it may have let another connection's lines run
            break;
        }
    }
}

void ConnectionHub::CloseIdle() {
    const Clock::time_point now = Clock::now();
    std::vector<SessionId> idle;
    for (auto& [session, connection] : connections_) {
        // A session with pending work counts as alive, so a client waiting for a slow answer is
        // not cut off.
        if (interpreter_ && interpreter_->Pending(session)) connection.heard = now;
        // Sessions are collected first because Drop erases entries from the map.
        if (now - connection.heard >= idleLimit_) idle.push_back(session);
    }
    const long long ms = idleLimit_.count();
    // Whole seconds are shown in seconds, anything else in milliseconds: 300000 ms gives "300 с",
    // 1500 ms gives "1500 мс".
    const std::string why =
        "отключён: молчал " + (ms % 1000 == 0 ? std::to_string(ms / 1000) + " с" : std::to_string(ms) + " мс");
    for (const SessionId session : idle) Drop(session, why, true);
}

void ConnectionHub::ReadAll() {
    // The keys are copied first because ReadNow's handlers may drop connections. Each key is then
    // looked up again.
    std::vector<SessionId> sessions;
    for (const auto& entry : connections_) sessions.push_back(entry.first);
    for (const SessionId session : sessions) {
        const auto found = connections_.find(session);
        if (found != connections_.end()) found->second.socket->ReadNow();
    }
}

void ConnectionHub::Reply(SessionId session, const std::string& line) {
    const auto found = connections_.find(session);
    if (found == connections_.end()) return;
    // A response going out also counts as a sign of life.
    found->second.heard = Clock::now();
    ClientSocket* socket = found->second.socket;
    socket->Write(line);
    // 16 << 20 is 16777216 bytes waiting to go out.
    if (socket->Unsent() > kMaxUnsentBytes) {
        // Dropped later: the interpreter may be in the middle of this connection's line.
        QMetaObject::invokeMethod(
            this, [this, session] { Drop(session, "не читает ответы, отключён", true); }, Qt::QueuedConnection);
    }
}

void ConnectionHub::Log(const std::string& text) { log_.Line(text); }

// The entry is moved out and erased before the interpreter and socket are called, so any
// re-entrant lookup of the session finds it gone. A second Drop of the same session does nothing.
void ConnectionHub::Drop(SessionId session, const std::string& why, bool force) {
    const auto found = connections_.find(session);
    if (found == connections_.end()) return;
    Connection connection = std::move(found->second);
    connections_.erase(found);
    log_.Line(Client(session) + " " + why);
    if (interpreter_) interpreter_->Close(session, connection.framer.Unterminated());
    // When force is false, the socket sends what it still holds before closing.
    connection.socket->Close(force);
}

void ConnectionHub::CloseAll() {
    // Listening stops first so that no new connection arrives while the existing ones are dropped
    // one by one.
    listener_.close();
    while (!connections_.empty()) Drop(connections_.begin()->first, "отключён: сервер останавливается", false);
}

}  // namespace z210::scpi
