// The VXI-11 core channel's port registered with the system's portmapper (rpcbind) on this
// computer for as long as the object lives, so clients find it with GETPORT. rpcbind takes SET and
// UNSET over TCP only from a reserved source port (below 1024) of the loopback address, which root
// can bind; without one it refuses, and the registration says so. A registration left by a server
// that was killed (its port no longer answers) is replaced; one of a server that still answers is
// left alone. Every exchange is bounded by a short timeout, so a portmapper that hangs does not
// hold the server.
#pragma once

#include <cstdint>
#include <string>

namespace z210::scpi::vxi11 {

class PortmapRegistration {
public:
    // Registers the port; Registered() and Report() say how it went.
    explicit PortmapRegistration(uint16_t port);
    ~PortmapRegistration();
    PortmapRegistration(const PortmapRegistration&) = delete;
    PortmapRegistration& operator=(const PortmapRegistration&) = delete;

    bool Registered() const { return registered_; }
    // What happened, for the log.
    const std::string& Report() const { return report_; }

private:
    uint16_t port_;
    bool registered_ = false;
    std::string report_;
};

}  // namespace z210::scpi::vxi11
