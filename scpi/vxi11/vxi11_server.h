// The VXI-11 channel on the network: a listening socket on the raw socket's address, ONC RPC
// records cut from each TCP connection and handed to the CoreChannel, its replies written back.
// The core and the abort channel share the port. Links count towards the server's client limit
// together with the raw socket's connections; a connection that sends nothing, waits for nothing
// and has no line running for the idle limit is closed, and its links with it. At most
// kMaxVxi11Connections TCP connections are held, and a connection with more than kMaxQueuedCalls calls
// queued behind one that waits is dropped. Everything runs on the thread of the Qt event loop.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "scpi/vxi11/core_channel.h"
#include "scpi/vxi11/record_marking.h"

class QTcpSocket;

namespace z210::scpi::vxi11 {

inline constexpr size_t kMaxVxi11Connections = 8;
inline constexpr qint64 kMaxUnsentReplyBytes = 16 << 20;

class Vxi11Server : public QObject {
public:
    // An idle limit of zero: none.
    Vxi11Server(std::function<void(const std::string&)> log, std::chrono::milliseconds idleLimit);
    ~Vxi11Server() override;

    // Starts listening; the socket's error when it cannot.
    std::optional<QAbstractSocket::SocketError> Listen(const QHostAddress& address, uint16_t port);
    uint16_t Port() const { return listener_.serverPort(); }
    // The interpreter the links' lines go to, the raw clients counted with the links and their
    // limit; set before the event loop runs.
    void Serve(Interpreter& interpreter, std::function<size_t()> otherClients, size_t maxClients);
    bool Owns(SessionId session) const { return core_ && core_->Owns(session); }
    void Reply(SessionId session, const std::string& line);
    size_t Links() const { return core_ ? core_->Links() : 0; }
    // Closes every connection, with its links, and stops listening.
    void CloseAll();

private:
    struct Connection {
        QTcpSocket* socket = nullptr;  // a child of the server
        RecordReader reader{kMaxRecordBytes};
        Clock::time_point heard;
    };

    void Accept();
    void Read(ConnectionId id);
    void Send(ConnectionId id, const std::string& record);
    void Drop(ConnectionId id, const std::string& why);
    void CloseIdle();
    // Lets the core end the calls that can end; soon again while calls wait.
    void PollSoon();
    void Poll();

    std::function<void(const std::string&)> log_;
    std::chrono::milliseconds idleLimit_;
    QTcpServer listener_;
    QTimer idleTimer_;
    QTimer pollTimer_;
    std::unique_ptr<CoreChannel> core_;
    std::map<ConnectionId, Connection> connections_;
    ConnectionId nextConnection_ = 1;
};

}  // namespace z210::scpi::vxi11
