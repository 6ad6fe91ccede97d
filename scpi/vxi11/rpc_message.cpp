/*
 * Builds and reads ONC RPC message headers with XdrWriter and XdrReader. The server side reads a
 * call header and writes accepted or RPC-mismatch replies. The client side writes AUTH_NONE calls
 * and reads successful replies. Argument and result bodies are never decoded here: they are
 * appended after a written header or taken as the unread rest of a read one.
 */
#include "scpi/vxi11/rpc_message.h"

#include "scpi/vxi11/xdr.h"

namespace z210::scpi::vxi11 {

namespace {

constexpr uint32_t kCall = 0;
constexpr uint32_t kReply = 1;
constexpr uint32_t kMsgAccepted = 0;
constexpr uint32_t kMsgDenied = 1;
constexpr uint32_t kRpcMismatch = 0;
constexpr uint32_t kAuthNone = 0;

// AUTH_NONE is flavour 0 with an empty body, written for both the credential and the verifier.
void NoAuth(XdrWriter& out) {
    out.U32(kAuthNone);
    out.Opaque({});
}

// An authentication field: its flavour and up to 400 bytes, which the server does not look at.
bool SkipAuth(XdrReader& in) {
    in.U32();
    in.Opaque(kMaxAuthBytes);
    return in.Ok();
}

}  // namespace

std::optional<RpcCall> ReadCall(std::string_view record) {
    XdrReader in(record);
    RpcCall call;
    const std::optional<uint32_t> xid = in.U32();
    const std::optional<uint32_t> type = in.U32();
    // Without an xid no reply can be addressed, so a record too short for it, or one that is not a
    // call, gives nothing.
    if (!xid || !type || *type != kCall) return std::nullopt;
    call.xid = *xid;
    // Fields that fail to read become zero here, but the Ok() check below then refuses the call.
    call.rpcVersion = in.U32().value_or(0);
    call.program = in.U32().value_or(0);
    call.version = in.U32().value_or(0);
    call.procedure = in.U32().value_or(0);
    // The credential and then the verifier are skipped. The arguments are a view into record, so
    // they last only as long as its bytes.
    if (!in.Ok() || !SkipAuth(in) || !SkipAuth(in)) return std::nullopt;
    call.arguments = in.Rest();
    return call;
}

std::string AcceptedReply(uint32_t xid, AcceptStat stat, std::string_view results, uint32_t low, uint32_t high) {
    XdrWriter out;
    out.U32(xid);
    out.U32(kReply);
    out.U32(kMsgAccepted);
    NoAuth(out);
    out.U32(static_cast<uint32_t>(stat));
    // Only PROG_MISMATCH carries a body, the program's lowest and highest versions.
    if (stat == AcceptStat::ProgMismatch) {
        out.U32(low);
        out.U32(high);
    }
    std::string bytes = out.Take();
    // Results follow only SUCCESS; for any other status the results argument is ignored.
    if (stat == AcceptStat::Success) bytes.append(results);
    return bytes;
}

std::string RpcMismatchReply(uint32_t xid) {
    XdrWriter out;
    out.U32(xid);
    out.U32(kReply);
    out.U32(kMsgDenied);
    out.U32(kRpcMismatch);
    // The lowest and the highest supported RPC version are both 2.
    out.U32(kRpcVersion);
    out.U32(kRpcVersion);
    return out.Take();
}

std::string CallRecord(uint32_t xid, uint32_t program, uint32_t version, uint32_t procedure, std::string_view arguments) {
    XdrWriter out;
    out.U32(xid);
    out.U32(kCall);
    out.U32(kRpcVersion);
    out.U32(program);
    out.U32(version);
    out.U32(procedure);
    NoAuth(out);
    NoAuth(out);
    std::string bytes = out.Take();
    bytes.append(arguments);
    return bytes;
}

std::optional<std::string_view> ReadSuccessReply(std::string_view record, uint32_t xid) {
    XdrReader in(record);
    // The fields are compared in the order they are read. A read that fails gives an empty
    // optional, which never equals a value, so a short record gives nothing. The reply's verifier
    // is skipped, not checked.
    if (in.U32() != xid || in.U32() != kReply || in.U32() != kMsgAccepted || !SkipAuth(in)) return std::nullopt;
    if (in.U32() != static_cast<uint32_t>(AcceptStat::Success)) return std::nullopt;
    return in.Rest();
}

}  // namespace z210::scpi::vxi11
