/*
 * Encodes the portmapper mapping as four XDR unsigned integers and decodes the boolean and port
 * results. A result with bytes left over is rejected.
 */
#include "scpi/vxi11/portmap_messages.h"

#include "scpi/vxi11/xdr.h"

namespace z210::scpi::vxi11 {

std::string MappingArguments(uint32_t program, uint32_t version, uint32_t protocol, uint32_t port) {
    XdrWriter out;
    out.U32(program);
    out.U32(version);
    out.U32(protocol);
    out.U32(port);
    return out.Take();
}

std::optional<bool> ReadBoolResult(std::string_view results) {
    XdrReader in(results);
    const std::optional<bool> value = in.Bool();
    if (!in.Ok() || in.Left() != 0) return std::nullopt;
    return value;
}

std::optional<uint16_t> ReadPortResult(std::string_view results) {
    XdrReader in(results);
    const std::optional<uint32_t> port = in.U32();
    // A port above 65535 is rejected, not truncated.
    if (!port || in.Left() != 0 || *port > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(*port);
}

}  // namespace z210::scpi::vxi11
