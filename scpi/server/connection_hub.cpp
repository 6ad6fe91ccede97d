#include "scpi/server/connection_hub.h"

#include <QTcpSocket>

namespace z210::scpi {

namespace {

std::string PeerOf(const QTcpSocket& socket) {
    return socket.peerAddress().toString().toStdString() + ":" + std::to_string(socket.peerPort());
}

std::string Client(SessionId session) { return "клиент " + std::to_string(session); }

}  // namespace

ConnectionHub::ConnectionHub(ServerLog& log) : log_(log) {
    connect(&server_, &QTcpServer::newConnection, this, [this] { Accept(); });
}

ConnectionHub::~ConnectionHub() {
    interpreter_ = nullptr;  // it may be gone already
    CloseAll();
}

bool ConnectionHub::Listen(const QHostAddress& address, uint16_t port, QString& error) {
    if (server_.listen(address, port)) return true;
    error = server_.errorString();
    return false;
}

uint16_t ConnectionHub::Port() const { return server_.serverPort(); }

void ConnectionHub::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        const std::string peer = PeerOf(*socket);
        if (connections_.size() >= kMaxClients || !interpreter_) {
            log_.Line("отказано " + peer + ": уже " + std::to_string(kMaxClients) + " клиента");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const SessionId session = interpreter_->Open();
        connections_[session] = {socket, {}, peer};
        log_.Line(Client(session) + " подключён: " + peer);
        connect(socket, &QTcpSocket::readyRead, this, [this, session] { Read(session); });
        connect(socket, &QTcpSocket::disconnected, this, [this, session] {
            Read(session);  // what it sent before it went
            Drop(session, "отключился", false);
        });
        Read(session);
    }
}

void ConnectionHub::Read(SessionId session) {
    const auto found = connections_.find(session);
    if (found == connections_.end()) return;
    const QByteArray bytes = found->second.socket->readAll();
    for (FramedLine& line : found->second.framer.Append({bytes.constData(), static_cast<size_t>(bytes.size())})) {
        interpreter_->Receive(session, std::move(line));
        if (!connections_.contains(session)) return;
    }
}

void ConnectionHub::Reply(SessionId session, const std::string& line) {
    const auto found = connections_.find(session);
    if (found == connections_.end()) return;
    QTcpSocket* socket = found->second.socket;
    socket->write(line.data(), static_cast<qint64>(line.size()));
    if (socket->bytesToWrite() > kMaxUnsentBytes) {
        // Dropped later: the interpreter may be in the middle of this connection's line.
        QMetaObject::invokeMethod(
            this, [this, session] { Drop(session, "не читает ответы, отключён", true); }, Qt::QueuedConnection);
    }
}

void ConnectionHub::Log(const std::string& text) { log_.Line(text); }

void ConnectionHub::Drop(SessionId session, const std::string& why, bool force) {
    const auto found = connections_.find(session);
    if (found == connections_.end()) return;
    Connection connection = std::move(found->second);
    connections_.erase(found);
    connection.socket->disconnect(this);
    log_.Line(Client(session) + " " + why);
    if (interpreter_) interpreter_->Close(session, connection.framer.Unterminated());
    if (force)
        connection.socket->abort();
    else
        connection.socket->close();
    connection.socket->deleteLater();
}

void ConnectionHub::CloseAll() {
    server_.close();
    while (!connections_.empty()) Drop(connections_.begin()->first, "отключён: сервер останавливается", false);
}

}  // namespace z210::scpi
