// The TCP side of the server: it listens, takes up to kMaxClients connections (a further one is
// refused and logged), cuts each connection's bytes into lines for the interpreter and writes the
// interpreter's responses back. A client that stops sending (half-closes) still gets the answers
// to its complete lines; its connection is closed once they are out. A connection counts towards
// the limit until then; when the limit is reached, the connections are read first, so one whose
// client has just closed does not take a slot. A connection that sends nothing and waits for
// nothing for the idle limit is closed. A connection that does not read its responses is dropped
// once kMaxUnsentBytes wait for it. Everything runs on the thread of the Qt event loop.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "scpi/commands/interpreter.h"
#include "scpi/parser/line_framer.h"
#include "scpi/server/client_socket.h"
#include "scpi/server/server_log.h"
#include "scpi/server/tcp_listener.h"

namespace z210::scpi {

inline constexpr size_t kMaxClients = 4;
inline constexpr size_t kMaxUnsentBytes = 16 << 20;

class ConnectionHub : public QObject, public ReplyPort {
public:
    // An idle limit of zero: none.
    ConnectionHub(ServerLog& log, std::chrono::milliseconds idleLimit);
    ~ConnectionHub() override;

    // The interpreter the lines go to; set before the event loop runs.
    void Serve(Interpreter& interpreter) { interpreter_ = &interpreter; }
    // The clients of another channel (VXI-11 links), counted with these towards kMaxClients.
    void ShareLimit(std::function<size_t()> otherClients) { otherClients_ = std::move(otherClients); }
    size_t Clients() const { return connections_.size(); }
    // Starts listening; why not, in the program's words, when it cannot.
    bool Listen(const QHostAddress& address, uint16_t port, std::string& error);
    uint16_t Port() const;
    // Hands an event of the device side to the interpreter.
    void OnDeviceEvent(const DeviceEvent& event);
    // Closes every connection and stops listening.
    void CloseAll();

    void Reply(SessionId session, const std::string& line) override;
    void Log(const std::string& text) override;

private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        ClientSocket* socket = nullptr;  // a child of the hub
        LineFramer framer;
        Clock::time_point heard;  // the last sign of life: bytes in, a response out, a line running
    };

    void Accept(qintptr descriptor);
    void Take(SessionId session, std::string_view bytes);
    // Closes the connections whose clients send no more and whose lines are all answered.
    void CloseFinished();
    void CloseIdle();
    // Reads every connection, so one whose client has closed is let go.
    void ReadAll();
    // The connection closed (or, forced, cut off at once) and forgotten.
    void Drop(SessionId session, const std::string& why, bool force);

    ServerLog& log_;
    std::chrono::milliseconds idleLimit_;
    TcpListener listener_;
    QTimer idleTimer_;
    Interpreter* interpreter_ = nullptr;
    std::function<size_t()> otherClients_ = [] { return size_t{0}; };
    std::map<SessionId, Connection> connections_;
};

}  // namespace z210::scpi
