// The ONC RPC version 2 messages (RFC 5531) the server takes and gives: a call's header read from
// a record, and the replies to it: success with its results, the program or the procedure
// unknown, the version outside the program's, arguments that cannot be decoded, and the RPC
// version refused. The portmapper client uses the other direction: a call made, a reply read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace z210::scpi::vxi11 {

inline constexpr uint32_t kRpcVersion = 2;
inline constexpr uint32_t kMaxAuthBytes = 400;

struct RpcCall {
    uint32_t xid = 0;
    uint32_t rpcVersion = 0;
    uint32_t program = 0;
    uint32_t version = 0;
    uint32_t procedure = 0;
    std::string_view arguments;  // within the record the call was read from
};

// The call in a record; nothing when the record is not a call or its header is cut short, since
// without a whole header no reply can be addressed.
std::optional<RpcCall> ReadCall(std::string_view record);

enum class AcceptStat : uint32_t { Success = 0, ProgUnavail = 1, ProgMismatch = 2, ProcUnavail = 3, GarbageArgs = 4 };

// A reply the call's program accepted: `results` after SUCCESS; for PROG_MISMATCH the versions the
// program has.
std::string AcceptedReply(uint32_t xid, AcceptStat stat, std::string_view results = {}, uint32_t low = 0,
                          uint32_t high = 0);
// The reply to a call of an RPC version other than 2: MSG_DENIED, RPC_MISMATCH, 2 to 2.
std::string RpcMismatchReply(uint32_t xid);

// A call with no credentials (AUTH_NONE), as the portmapper takes it.
std::string CallRecord(uint32_t xid, uint32_t program, uint32_t version, uint32_t procedure, std::string_view arguments);
// The results of a reply to call `xid` that was accepted with SUCCESS; nothing otherwise.
std::optional<std::string_view> ReadSuccessReply(std::string_view record, uint32_t xid);

}  // namespace z210::scpi::vxi11
