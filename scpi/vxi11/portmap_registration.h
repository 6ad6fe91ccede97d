// The VXI-11 core channel's port registered with the system's portmapper (rpcbind) on this
// computer for as long as the object lives, so clients find it with GETPORT. SET and UNSET go over
// TCP from a reserved source port (below 1024) when the process may bind one, since some rpcbind
// builds take them only from such a port; otherwise from any port, and when rpcbind refuses, the
// registration says so. A registration left by a server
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
