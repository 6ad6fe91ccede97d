// The listening socket of the server. It hands each accepted connection's descriptor on instead
// of making a QTcpSocket of it, and words a failure to listen in the program's own language.
#pragma once

#include <QAbstractSocket>
#include <QTcpServer>

#include <functional>
#include <string>

namespace z210::scpi {

class TcpListener : public QTcpServer {
public:
    explicit TcpListener(std::function<void(qintptr)> accepted) : accepted_(std::move(accepted)) {}

protected:
    void incomingConnection(qintptr descriptor) override { accepted_(descriptor); }

private:
    std::function<void(qintptr)> accepted_;
};

// Why listening failed, for "не могу принимать соединения на ADDR:PORT: <text>".
std::string ListenFailureText(QAbstractSocket::SocketError error);

}  // namespace z210::scpi
