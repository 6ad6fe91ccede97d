/*
 * Registers the VXI-11 core program's TCP port with the local portmapper for the lifetime of the
 * object, and the destructor withdraws the entry if registration succeeded. Each call opens a new
 * loopback TCP connection to port 111 with two-second send and receive timeouts, sends one framed
 * RPC record and reads until one reply record arrives. The constructor first asks GETPORT for the
 * current entry and refuses to displace a live server on another port. It then clears any other
 * entry with UNSET, SETs its own port and leaves in report_ a sentence saying what happened.
 */
#include "scpi/vxi11/portmap_registration.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <optional>

#include "scpi/vxi11/portmap_messages.h"
#include "scpi/vxi11/record_marking.h"
#include "scpi/vxi11/rpc_message.h"
#include "scpi/vxi11/vxi11_messages.h"

namespace z210::scpi::vxi11 {

namespace {

constexpr int kTimeoutSeconds = 2;
// SET and UNSET try reserved source ports, searching downward from 1023 to 600.
constexpr uint16_t kLowestReserved = 600;
constexpr uint16_t kHighestReserved = 1023;
// The largest reply record RecordReader accepts.
constexpr size_t kMaxReply = 4096;

class Socket {
public:
    // A socket that failed to open keeps fd -1; callers test Fd, and the destructor closes only a
    // valid descriptor.
    Socket() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        const timeval timeout{kTimeoutSeconds, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    }
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool ConnectTo(const Socket& socket, uint16_t port) {
    const sockaddr_in address = Loopback(port);
    return ::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

// Binds the socket to a free reserved port of the loopback address; false when none can be had
// (the process is not privileged, or all are taken).
bool BindReserved(const Socket& socket, uint16_t& from) {
    // from is passed by reference so the caller can resume the search below it. EACCES or EPERM
    // means no reserved port may be bound at all, so the search stops.
    for (; from >= kLowestReserved; --from) {
        const sockaddr_in address = Loopback(from);
        if (::bind(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return true;
        if (errno == EACCES || errno == EPERM) return false;
    }
    return false;
}

struct Outcome {
    std::optional<std::string> results;
    std::string problem;  // why there are none
};

// One call to the portmapper over TCP, from a reserved port when one can be bound.
Outcome CallPortmapper(PortmapProc proc, uint16_t port) {
    // The xid mixes the process id, the procedure and the port, and the reply is checked against
    // it. GETPORT sends port 0 in its mapping.
    const uint32_t xid = static_cast<uint32_t>(::getpid()) ^ (static_cast<uint32_t>(proc) << 24) ^ port;
    const std::string call = FramedRecord(
        CallRecord(xid, kPortmapProgram, kPortmapVersion, static_cast<uint32_t>(proc),
                   MappingArguments(kCoreProgram, kChannelVersion, kIpProtoTcp, proc == PortmapProc::GetPort ? 0 : port)));
    for (uint16_t from = kHighestReserved;; --from) {
        Socket socket;
        if (socket.Fd() < 0) return {std::nullopt, std::strerror(errno)};
        // GETPORT connects from an ephemeral port. SET and UNSET try a reserved one and connect
        // unbound when none can be bound.
        const bool reserved = proc != PortmapProc::GetPort && BindReserved(socket, from);
        if (!ConnectTo(socket, kPortmapPort)) {
            const int error = errno;
            // A connect that fails because the bound source port is in use retries with a new
            // socket from a lower port, while any remain above 600.
            if (reserved && from > kLowestReserved && (error == EADDRINUSE || error == EADDRNOTAVAIL)) continue;
            if (error == ECONNREFUSED) return {std::nullopt, "rpcbind не запущен (порт 111 закрыт)"};
            return {std::nullopt, std::string("нет связи с rpcbind: ") + std::strerror(error)};
        }
        if (::send(socket.Fd(), call.data(), call.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(call.size()))
            return {std::nullopt, "rpcbind не принял вызов"};
        RecordReader reader(kMaxReply);
        std::array<char, 512> buffer;
        // Reads until the first complete record. That record alone decides the outcome, through
        // ReadSuccessReply with this call's xid; a closed connection or a timeout gives up.
        for (;;) {
            const ssize_t got = ::recv(socket.Fd(), buffer.data(), buffer.size(), 0);
            if (got <= 0) return {std::nullopt, "rpcbind не ответил"};
            for (const std::string& record : reader.Append({buffer.data(), static_cast<size_t>(got)})) {
                const std::optional<std::string_view> results = ReadSuccessReply(record, xid);
                if (!results) return {std::nullopt, "rpcbind отверг вызов"};
                return {std::string(*results), {}};
            }
            if (reader.Failed()) return {std::nullopt, "rpcbind ответил непонятно"};
        }
    }
}

// Whether a server takes connections on the port of this computer.
bool Answers(uint16_t port) {
    Socket socket;
    return socket.Fd() >= 0 && ConnectTo(socket, port);
}

std::optional<bool> Change(PortmapProc proc, uint16_t port, std::string& problem) {
    const Outcome outcome = CallPortmapper(proc, port);
    problem = outcome.problem;
    if (!outcome.results) return std::nullopt;
    const std::optional<bool> done = ReadBoolResult(*outcome.results);
    if (!done) problem = "rpcbind ответил непонятно";
    return done;
}

}  // namespace

PortmapRegistration::PortmapRegistration(uint16_t port) : port_(port) {
    const Outcome current = CallPortmapper(PortmapProc::GetPort, 0);
    if (!current.results) {
        report_ = "VXI-11 не зарегистрирован: " + current.problem;
        return;
    }
    const std::optional<uint16_t> registered = ReadPortResult(*current.results);
    std::string problem;
    if (registered && *registered != 0) {
        // An entry for another port is kept only while a server there accepts connections. A dead
        // entry, or one for this same port, is removed before SET; that UNSET's result is ignored,
        // and SET overwrites its problem text.
        if (*registered != port_ && Answers(*registered)) {
            report_ = "VXI-11 не зарегистрирован: в rpcbind уже записан другой сервер на порту " +
                      std::to_string(*registered);
            return;
        }
        Change(PortmapProc::Unset, port_, problem);
    }
    const std::optional<bool> set = Change(PortmapProc::Set, port_, problem);
    registered_ = set.value_or(false);
    // The report tells three cases apart: SET answered false while an old entry existed, a
    // transport or decoding problem, and a plain refusal with no problem text.
    if (registered_)
        report_ = "VXI-11 зарегистрирован в rpcbind";
    else if (set && registered && *registered != 0)
        // rpcbind lets only the owner of an entry (root for one made from a reserved port) remove it.
        report_ = "VXI-11 не зарегистрирован: в rpcbind осталась запись прежнего сервера (порт " +
                  std::to_string(*registered) + "), rpcbind не дал её заменить (её снимет сервер, запущенный от root)";
    else
        report_ = "VXI-11 не зарегистрирован: " +
                  (problem.empty() ? std::string("rpcbind отказал (иные сборки rpcbind принимают регистрацию только "
                                                 "с портов ниже 1024, то есть от root)")
                                   : problem);
}

// Only an entry this object set is withdrawn, and a failure here is ignored.
PortmapRegistration::~PortmapRegistration() {
    if (!registered_) return;
    std::string problem;
    Change(PortmapProc::Unset, port_, problem);
}

}  // namespace z210::scpi::vxi11
