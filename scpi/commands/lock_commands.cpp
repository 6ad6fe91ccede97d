// SYSTem:LOCK: a connection takes the instrument for a sequence of lines and frees it again.
#include "scpi/commands/command_handlers.h"

namespace z210::scpi {

namespace {

UnitResult LockRequest(const CommandCall& call) {
    return UnitResult::Answer(call.instrument.Lock().Request(call.session) ? "1" : "0");
}

UnitResult LockRelease(const CommandCall& call) {
    if (!call.instrument.Lock().Release(call.session)) return UnitResult::Fail(kExecutionError, "the lock is not this connection's");
    return UnitResult::Done();
}

constexpr TreeEntry kRows[] = {
    {"SYSTem:LOCK:REQuest", CommandId::SystemLockRequest, false, true, WithoutParameters<LockRequest>},
    {"SYSTem:LOCK:RELease", CommandId::SystemLockRelease, true, false, WithoutParameters<LockRelease>},
};

}  // namespace

std::span<const TreeEntry> LockRows() { return kRows; }

}  // namespace z210::scpi
