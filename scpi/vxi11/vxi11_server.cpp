/*
 * Accepts TCP connections, cuts each connection's bytes into RPC records with a RecordReader and
 * hands them to the CoreChannel. The core answers through the send callback set in Serve.
 * Connections live in a map keyed by an increasing ConnectionId. Every way of ending one goes
 * through Drop, which erases the entry first, so later signals or queued lambdas for that id find
 * nothing. Two timers drive the rest: one closes connections that stay silent past the idle limit,
 * and the other polls the core again while calls wait.
 */
#include "scpi/vxi11/vxi11_server.h"

#include <QTcpSocket>

#include <algorithm>
#include <vector>

namespace z210::scpi::vxi11 {

namespace {

constexpr std::chrono::milliseconds kPollInterval(20);

std::string PeerOf(const QTcpSocket& socket) {
    return socket.peerAddress().toString().toStdString() + ":" + std::to_string(socket.peerPort());
}

}  // namespace

Vxi11Server::Vxi11Server(std::function<void(const std::string&)> log, std::chrono::milliseconds idleLimit)
    : log_(std::move(log)), idleLimit_(idleLimit) {
    connect(&listener_, &QTcpServer::newConnection, this, [this] { Accept(); });
    if (idleLimit_.count() > 0) {
        // The idle check runs four times per limit, kept between 10 ms and 1 s. A 60 s limit gives
        // 15 s, clamped to 1 s; a 20 ms limit gives 5 ms, raised to 10 ms.
        idleTimer_.setInterval(std::clamp(idleLimit_ / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(1000)));
        connect(&idleTimer_, &QTimer::timeout, this, [this] { CloseIdle(); });
        idleTimer_.start();
    }
    pollTimer_.setSingleShot(true);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { Poll(); });
}

Vxi11Server::~Vxi11Server() {
    // Resetting the core first means the Drop calls in CloseAll do not call into it.
    core_.reset();  // the interpreter may be gone already
    CloseAll();
}

std::optional<QAbstractSocket::SocketError> Vxi11Server::Listen(const QHostAddress& address, uint16_t port) {
    if (listener_.listen(address, port)) return std::nullopt;
    return listener_.serverError();
}

void Vxi11Server::Serve(Interpreter& interpreter, std::function<size_t()> otherClients, size_t maxClients) {
    CoreSide side;
    side.send = [this](ConnectionId id, std::string record) { Send(id, record); };
    side.otherClients = std::move(otherClients);
    side.log = log_;
    core_ = std::make_unique<CoreChannel>(interpreter, std::move(side), maxClients);
    // The abort channel is announced on the same port the core listens on.
    core_->SetAbortPort(Port());
}

void Vxi11Server::Accept() {
    while (QTcpSocket* socket = listener_.nextPendingConnection()) {
        // A connection is also refused before Serve has set up the core.
        if (connections_.size() >= kMaxVxi11Connections || !core_) {
            log_("VXI-11: отказано " + PeerOf(*socket) + ": уже " + std::to_string(kMaxVxi11Connections) + " соединений");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const ConnectionId id = nextConnection_++;
        socket->setParent(this);
        connections_[id].socket = socket;
        connections_[id].heard = Clock::now();
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { Read(id); });
        // Both disconnected and errorOccurred may fire for one socket. The second Drop finds the
        // id gone and returns.
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { Drop(id, {}); }, Qt::QueuedConnection);
        connect(socket, &QTcpSocket::errorOccurred, this, [this, id] { Drop(id, {}); }, Qt::QueuedConnection);
        // Bytes that came in before readyRead was connected are read at once.
        Read(id);
    }
}

void Vxi11Server::Read(ConnectionId id) {
    const auto found = connections_.find(id);
    if (found == connections_.end() || !core_) return;
    Connection& connection = found->second;
    // Any arrival counts as activity for the idle check.
    connection.heard = Clock::now();
    const QByteArray bytes = connection.socket->readAll();
    const std::vector<std::string> records = connection.reader.Append({bytes.constData(), static_cast<size_t>(bytes.size())});
    if (connection.reader.Failed()) {
        Drop(id, "VXI-11: запись длиннее " + std::to_string(kMaxRecordBytes) + " байт, соединение закрыто");
        return;
    }
    for (const std::string& record : records) {
        // Handling an earlier record may already have dropped this connection.
        if (!connections_.contains(id)) return;
        if (!core_->Receive(id, record, Clock::now())) {
            Drop(id, "VXI-11: запись - не вызов RPC, соединение закрыто");
            return;
        }
        // The queue limit is checked after each record, so a burst in one read cannot slip past
        // it.
        if (core_->Queued(id) > kMaxQueuedCalls) {
            Drop(id, "VXI-11: больше " + std::to_string(kMaxQueuedCalls) + " вызовов ждут очереди, соединение закрыто");
            return;
        }
    }
    // Queued rather than direct, so several reads in one pass each ask the core to end the calls
    // it can.
    PollSoon();
}

void Vxi11Server::Send(ConnectionId id, const std::string& record) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    // Sending a reply also counts as activity.
    found->second.heard = Clock::now();
    QTcpSocket* socket = found->second.socket;
    const std::string framed = FramedRecord(record);
    socket->write(framed.data(), static_cast<qint64>(framed.size()));
    if (socket->bytesToWrite() > kMaxUnsentReplyBytes) {
        // Dropped later: the core may be in the middle of this connection's call.
        QMetaObject::invokeMethod(
            this, [this, id] { Drop(id, "VXI-11: клиент не читает ответы, отключён"); }, Qt::QueuedConnection);
    }
}

void Vxi11Server::Reply(SessionId session, const std::string& line) {
    if (!core_) return;
    core_->Reply(session, line);
    PollSoon();
}

void Vxi11Server::Drop(ConnectionId id, const std::string& why) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    QTcpSocket* socket = found->second.socket;
    // Erasing first makes a repeated Drop for the same id return at the top.
    connections_.erase(found);
    if (!why.empty()) log_(why);
    if (core_) core_->Closed(id);
    // Disconnecting the signals stops close() from queueing another Drop through disconnected or
    // errorOccurred.
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
    PollSoon();
}

void Vxi11Server::CloseIdle() {
    if (!core_) return;
    const Clock::time_point now = Clock::now();
    std::vector<ConnectionId> idle;
    for (auto& [id, connection] : connections_) {
        // A connection whose call is still running is treated as just heard, so a long call never
        // counts as idle.
        if (core_->Busy(id)) connection.heard = now;
        if (now - connection.heard >= idleLimit_) idle.push_back(id);
    }
    const long long ms = idleLimit_.count();
    // Example: 30000 ms is logged as 30 s, and 1500 ms as 1500 ms.
    const std::string why = "VXI-11: соединение закрыто: молчало " +
                            (ms % 1000 == 0 ? std::to_string(ms / 1000) + " с" : std::to_string(ms) + " мс");
    // Drops happen after the loop because Drop erases entries from the map being walked.
    for (const ConnectionId id : idle) Drop(id, why);
}

void Vxi11Server::PollSoon() {
    if (core_) QMetaObject::invokeMethod(this, [this] { Poll(); }, Qt::QueuedConnection);
}

void Vxi11Server::Poll() {
    if (!core_) return;
    const Clock::time_point now = Clock::now();
    core_->Poll(now);
    // While calls wait, they are looked at again soon: another client's lines may free the lock
    // or end what a call waits for without a word to this channel.
    const std::optional<Clock::time_point> next = core_->NextDeadline();
    if (!next) return;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*next - now);
    // The wait is clamped to 0–20 ms. A deadline 5 ms away waits 5 ms, one 2 s away waits 20 ms,
    // and one already past waits 0.
    pollTimer_.start(std::clamp(wait, std::chrono::milliseconds(0), kPollInterval));
}

void Vxi11Server::CloseAll() {
    listener_.close();
    // Links are ended in the core first; each connection is then dropped, which also tells the
    // core its id is closed.
    if (core_) core_->CloseAll();
    while (!connections_.empty()) Drop(connections_.begin()->first, {});
}

}  // namespace z210::scpi::vxi11
