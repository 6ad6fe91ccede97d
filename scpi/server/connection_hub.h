// The TCP side of the server: it listens, takes up to kMaxClients connections (a further one is
// refused and logged), cuts each connection's bytes into lines for the interpreter and writes the
// interpreter's responses back. A connection that does not read its responses is dropped once
// kMaxUnsentBytes wait for it. Everything runs on the thread of the Qt event loop.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "scpi/commands/interpreter.h"
#include "scpi/parser/line_framer.h"
#include "scpi/server/server_log.h"

class QTcpSocket;

namespace z210::scpi {

inline constexpr size_t kMaxClients = 4;
inline constexpr qint64 kMaxUnsentBytes = 16 << 20;

class ConnectionHub : public QObject, public ReplyPort {
public:
    explicit ConnectionHub(ServerLog& log);
    ~ConnectionHub() override;

    // The interpreter the lines go to; set before Listen.
    void Serve(Interpreter& interpreter) { interpreter_ = &interpreter; }
    // Starts listening; the system's reason when it cannot.
    bool Listen(const QHostAddress& address, uint16_t port, QString& error);
    uint16_t Port() const;
    // Closes every connection and stops listening.
    void CloseAll();

    void Reply(SessionId session, const std::string& line) override;
    void Log(const std::string& text) override;

private:
    struct Connection {
        QTcpSocket* socket = nullptr;
        LineFramer framer;
        std::string peer;
    };

    void Accept();
    void Read(SessionId session);
    // The connection closed (or, forced, cut off) and forgotten.
    void Drop(SessionId session, const std::string& why, bool force);

    ServerLog& log_;
    QTcpServer server_;
    Interpreter* interpreter_ = nullptr;
    std::map<SessionId, Connection> connections_;
};

}  // namespace z210::scpi
