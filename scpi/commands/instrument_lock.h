// The instrument's lock (SYSTem:LOCK): while a connection holds it, only that connection's lines
// run; the others' lines wait. It is freed by its holder or when the holder's connection goes.
#pragma once

#include <cstdint>

namespace z210::scpi {

using SessionId = uint32_t;
inline constexpr SessionId kNoSession = 0;

class InstrumentLock {
public:
    // Takes the lock: true when it was free or is the session's already.
    bool Request(SessionId session) {
        if (owner_ != kNoSession && owner_ != session) return false;
        owner_ = session;
        return true;
    }
    // Frees the lock: false when the session does not hold it.
    bool Release(SessionId session) {
        if (owner_ == kNoSession || owner_ != session) return false;
        owner_ = kNoSession;
        return true;
    }
    // Whether the session's lines may run.
    bool Lets(SessionId session) const { return owner_ == kNoSession || owner_ == session; }
    SessionId Owner() const { return owner_; }

private:
    SessionId owner_ = kNoSession;
};

}  // namespace z210::scpi
