// One client's TCP connection on its own descriptor, read and written without blocking through
// socket notifiers on the thread of the Qt event loop. Unlike QTcpSocket, which closes the
// connection as soon as the client stops sending, it keeps a half-closed connection open: the
// end of the client's input is reported, and responses still go out until Close.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <string>
#include <string_view>

namespace z210::scpi {

// A child of the object that made it; after Close it deletes itself once its descriptor is closed,
// so the handlers may close it while they run.
class ClientSocket : public QObject {
public:
    struct Handlers {
        std::function<void(std::string_view)> bytes;  // what the client sent, as it comes
        std::function<void()> inputEnded;             // the client sends no more (half-closed or closed)
        std::function<void()> failed;                 // the connection broke (told from the event loop)
    };

    // Takes the descriptor of an accepted connection and owns it.
    ClientSocket(int descriptor, Handlers handlers, QObject* parent);
    ~ClientSocket() override;
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    // Reads what has arrived by now (the notifier reads too); the handlers may run.
    void ReadNow();
    // Sends the bytes, keeping what the socket does not take at once.
    void Write(std::string_view bytes);
    size_t Unsent() const { return unsent_.size(); }
    bool InputEnded() const { return inputEnded_; }
    // "ADDRESS:PORT" of the client.
    const std::string& Peer() const { return peer_; }
    // Stops reading and reporting; closes the descriptor once everything written has gone (at
    // once when `now`, or when the connection breaks), then deletes itself.
    void Close(bool now);

private:
    void Flush();
    void Fail();
    void Release();

    int descriptor_;
    Handlers handlers_;
    std::string peer_;
    std::string unsent_;
    bool inputEnded_ = false;
    bool closing_ = false;
    QSocketNotifier* readable_;  // children: they go with this object
    QSocketNotifier* writable_;
};

// "ADDRESS:PORT" of the other end of a connection.
std::string PeerOf(int descriptor);

}  // namespace z210::scpi
