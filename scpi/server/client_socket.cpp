/*
 * Wraps one connected socket descriptor for a Qt event loop. The read notifier drives ReadNow,
 * which passes every received chunk to the bytes handler, and the write notifier drives Flush,
 * which drains unsent_. Close marks the socket as closing; once the output is drained, or fails,
 * the descriptor is released and the object deletes itself later. A failure outside closing only
 * disables the notifiers and tells the failed handler from a queued call.
 */
#include "scpi/server/client_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace z210::scpi {

namespace {

constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

// Gives "?" when getpeername fails and "local" for any address family other than IPv4 and IPv6.
std::string PeerOf(int descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "?";
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text.data(), text.size());
        return std::string(text.data()) + ":" + std::to_string(ntohs(v4->sin_port));
    }
    if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text.data(), text.size());
        return std::string(text.data()) + ":" + std::to_string(ntohs(v6->sin6_port));
    }
    return "local";
}

ClientSocket::ClientSocket(int descriptor, Handlers handlers, QObject* parent)
    : QObject(parent), descriptor_(descriptor), handlers_(std::move(handlers)), peer_(PeerOf(descriptor)),
      readable_(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)),
      writable_(new QSocketNotifier(descriptor, QSocketNotifier::Write, this)) {
    // Non-blocking mode lets recv and send return EAGAIN instead of stalling the event loop.
    fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
    // A socket is nearly always writable, so this notifier stays off until a send would block.
    writable_->setEnabled(false);
    QObject::connect(readable_, &QSocketNotifier::activated, this, [this] { ReadNow(); });
    QObject::connect(writable_, &QSocketNotifier::activated, this, [this] { Flush(); });
}

ClientSocket::~ClientSocket() { Release(); }

void ClientSocket::ReadNow() {
    std::array<char, kReadChunk> buffer;
    // Reads until the kernel has no more bytes. Stops early when a handler closes the socket
    // during the loop.
    while (descriptor_ >= 0 && !closing_ && !inputEnded_) {
        const ssize_t got = ::recv(descriptor_, buffer.data(), buffer.size(), 0);
        if (got > 0) {
            handlers_.bytes({buffer.data(), static_cast<size_t>(got)});
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (got < 0) {
            Fail();
            return;
        }
        // A zero-byte recv is the peer's end of input; reading stops for good while writing can
        // still go on.
        inputEnded_ = true;
        readable_->setEnabled(false);
        handlers_.inputEnded();
    }
}

void ClientSocket::Write(std::string_view bytes) {
    if (descriptor_ < 0) return;
    unsent_.append(bytes);
    Flush();
}

void ClientSocket::Flush() {
    while (descriptor_ >= 0 && !unsent_.empty()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        const ssize_t sent = ::send(descriptor_, unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            unsent_.erase(0, static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        // What is left stays in unsent_, and the write notifier calls Flush again once the socket
        // can take more.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            writable_->setEnabled(true);
            return;
        }
        Fail();
        return;
    }
    // Reached after Fail has released the descriptor while closing.
    if (descriptor_ < 0) return;
    // Output is fully drained here; when closing, that is the moment to close the descriptor and
    // delete the object.
    writable_->setEnabled(false);
    if (closing_) {
        Release();
        deleteLater();
    }
}

void ClientSocket::Fail() {
    // Pending output is dropped, and later writes keep only piling up in unsent_, because the
    // descriptor stays open until Close or the destructor.
    unsent_.clear();
    if (closing_) {
        Release();
        deleteLater();
        return;
    }
    readable_->setEnabled(false);
    writable_->setEnabled(false);
    // Told later: a write fails in the middle of the interpreter's work on a line.
    QMetaObject::invokeMethod(this, [this] { handlers_.failed(); }, Qt::QueuedConnection);
}

// Calling it a second time does nothing. With now, pending output is discarded; otherwise Flush
// closes once the rest is sent, at once if nothing is pending.
void ClientSocket::Close(bool now) {
    if (closing_) return;
    closing_ = true;
    readable_->setEnabled(false);
    if (now) unsent_.clear();
    Flush();
}

// Setting descriptor_ to -1 makes a second call, such as the one from the destructor, do nothing.
void ClientSocket::Release() {
    if (descriptor_ < 0) return;
    readable_->setEnabled(false);
    writable_->setEnabled(false);
    ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace z210::scpi
