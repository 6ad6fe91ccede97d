/*
 * Decodes VXI-11 argument structures and encodes result structures in XDR. Each decoder reads its
 * fields in wire order and falls back to a default when a read fails. It then passes the value
 * through Whole, so the caller gets either a structure that used up every byte or nothing. Each
 * encoder starts with the DeviceError as a signed 32-bit word, followed by that procedure's own
 * fields.
 */
#include "scpi/vxi11/vxi11_messages.h"

#include <algorithm>

#include "scpi/vxi11/xdr.h"

namespace z210::scpi::vxi11 {

namespace {

// The value when every read succeeded and nothing follows the arguments.
template <typename T>
std::optional<T> Whole(const XdrReader& in, T value) {
    // Left() != 0 refuses trailing bytes: for example, a Device_Link followed by one more 4-byte
    // word gives nothing.
    if (!in.Ok() || in.Left() != 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CreateLinkParms> ReadCreateLink(std::string_view arguments, uint32_t maxData) {
    XdrReader in(arguments);
    CreateLinkParms parms;
    parms.clientId = in.I32().value_or(0);
    parms.lockDevice = in.Bool().value_or(false);
    parms.lockTimeout = in.U32().value_or(0);
    // The device name is capped at the smaller of maxData and kMaxDeviceName. With maxData 100, a
    // 200-byte name makes the read fail and the call gives nothing.
    parms.device = std::string(in.Opaque(std::min(maxData, kMaxDeviceName)).value_or(""));
    return Whole(in, std::move(parms));
}

std::optional<WriteParms> ReadWrite(std::string_view arguments, uint32_t maxData) {
    XdrReader in(arguments);
    WriteParms parms;
    parms.lid = in.U32().value_or(0);
    parms.ioTimeout = in.U32().value_or(0);
    parms.lockTimeout = in.U32().value_or(0);
    parms.flags = in.U32().value_or(0);
    // Data longer than maxData fails the opaque read, and Whole then refuses the whole write.
    parms.data = std::string(in.Opaque(maxData).value_or(""));
    return Whole(in, std::move(parms));
}

std::optional<ReadParms> ReadRead(std::string_view arguments) {
    XdrReader in(arguments);
    ReadParms parms;
    parms.lid = in.U32().value_or(0);
    parms.requestSize = in.U32().value_or(0);
    parms.ioTimeout = in.U32().value_or(0);
    parms.lockTimeout = in.U32().value_or(0);
    parms.flags = in.U32().value_or(0);
    // The term char arrives as a signed 32-bit word; only its low byte is kept.
    parms.termChar = static_cast<char>(in.I32().value_or(0));
    return Whole(in, parms);
}

std::optional<GenericParms> ReadGeneric(std::string_view arguments) {
    XdrReader in(arguments);
    GenericParms parms;
    // The wire order is lid, flags, lock_timeout, io_timeout, not the order ReadParms uses.
    parms.lid = in.U32().value_or(0);
    parms.flags = in.U32().value_or(0);
    parms.lockTimeout = in.U32().value_or(0);
    parms.ioTimeout = in.U32().value_or(0);
    return Whole(in, parms);
}

std::optional<GenericParms> ReadLock(std::string_view arguments) {
    XdrReader in(arguments);
    GenericParms parms;
    parms.lid = in.U32().value_or(0);
    parms.flags = in.U32().value_or(0);
    parms.lockTimeout = in.U32().value_or(0);
    // Device_LockParms has no io_timeout, so ioTimeout stays 0.
    return Whole(in, parms);
}

std::optional<uint32_t> ReadLink(std::string_view arguments) {
    XdrReader in(arguments);
    const uint32_t lid = in.U32().value_or(0);
    return Whole(in, lid);
}

bool IsEnableSrq(std::string_view arguments) {
    XdrReader in(arguments);
    // The fields are read only to check the layout; their values are thrown away.
    in.U32();
    in.Bool();
    in.Opaque(kMaxSrqHandle);
    return Whole(in, true).has_value();
}

bool IsDocmd(std::string_view arguments, uint32_t maxData) {
    XdrReader in(arguments);
    for (int i = 0; i < 5; ++i) in.U32();  // lid, flags, io_timeout, lock_timeout, cmd
    in.Bool();
    in.I32();
    // data_in is bounded by the same maxData as a device_write's data.
    in.Opaque(maxData);
    return Whole(in, true).has_value();
}

bool IsRemoteFunc(std::string_view arguments) {
    XdrReader in(arguments);
    for (int i = 0; i < 5; ++i) in.U32();  // address, port, program, version, family
    return Whole(in, true).has_value();
}

std::string CreateLinkResults(DeviceError error, uint32_t lid, uint16_t abortPort, uint32_t maxRecvSize) {
    XdrWriter out;
    out.I32(static_cast<int32_t>(error));
    out.U32(lid);
    // XDR has no 16-bit type, so the abort port is sent as an unsigned 32-bit word.
    out.U32(abortPort);
    out.U32(maxRecvSize);
    return out.Take();
}

std::string WriteResults(DeviceError error, uint32_t size) {
    XdrWriter out;
    out.I32(static_cast<int32_t>(error));
    out.U32(size);
    return out.Take();
}

std::string ReadResults(DeviceError error, int32_t reason, std::string_view data) {
    XdrWriter out;
    out.I32(static_cast<int32_t>(error));
    out.I32(reason);
    // The data goes out as a length-prefixed opaque, padded by the writer.
    out.Opaque(data);
    return out.Take();
}

std::string ReadStbResults(DeviceError error, uint8_t stb) {
    XdrWriter out;
    out.I32(static_cast<int32_t>(error));
    // The status byte is widened to an unsigned 32-bit word.
    out.U32(stb);
    return out.Take();
}

std::string DocmdResults(DeviceError error) {
    XdrWriter out;
    out.I32(static_cast<int32_t>(error));
    // data_out is always empty.
    out.Opaque({});
    return out.Take();
}

std::string ErrorResults(DeviceError error) {
    XdrWriter out;
    out.I32(static_cast<int32_t>(error));
    return out.Take();
}

}  // namespace z210::scpi::vxi11
