// The interpreter's responses and log lines to where each session lives: a VXI-11 link's to the
// VXI-11 channel, every other one's to the raw socket's connections.
#pragma once

#include "scpi/commands/interpreter.h"
#include "scpi/server/connection_hub.h"
#include "scpi/vxi11/vxi11_server.h"

namespace z210::scpi {

class ReplyRouter : public ReplyPort {
public:
    ReplyRouter(ConnectionHub& hub, vxi11::Vxi11Server& vxi11) : hub_(hub), vxi11_(vxi11) {}

    void Reply(SessionId session, const std::string& line) override {
        if (vxi11_.Owns(session))
            vxi11_.Reply(session, line);
        else
            hub_.Reply(session, line);
    }
    void Log(const std::string& text) override { hub_.Log(text); }

private:
    ConnectionHub& hub_;
    vxi11::Vxi11Server& vxi11_;
};

}  // namespace z210::scpi
