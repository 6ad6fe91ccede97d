/*
 * Encodes and decodes XDR items for the ONC RPC messages. XdrWriter appends big-endian words and
 * padded opaque data to a string it owns. XdrReader moves a cursor over a view it does not own,
 * and every read goes through Has. After one short or rejected item, every later read fails too.
 */
#include "scpi/vxi11/xdr.h"

namespace z210::scpi::vxi11 {

namespace {

// Rounds up to a multiple of four by adding 3 and clearing the low two bits: 5 gives 8, 8 stays 8,
// 0 stays 0.
size_t Padded(size_t length) { return (length + 3) & ~size_t{3}; }

}  // namespace

void XdrWriter::U32(uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void XdrWriter::Opaque(std::string_view bytes) {
    U32(static_cast<uint32_t>(bytes.size()));
    bytes_.append(bytes);
    bytes_.append(Padded(bytes.size()) - bytes.size(), '\0');
}

bool XdrReader::Has(size_t count) {
    if (ok_ && Left() >= count) return true;
    ok_ = false;
    return false;
}

std::optional<uint32_t> XdrReader::U32() {
    if (!Has(4)) return std::nullopt;
    uint32_t value = 0;
    // Each byte goes through uint8_t so that a char above 0x7F is not sign-extended over the
    // higher bits.
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes_[at_ + i]);
    at_ += 4;
    return value;
}

std::optional<int32_t> XdrReader::I32() {
    const std::optional<uint32_t> value = U32();
    if (!value) return std::nullopt;
    return static_cast<int32_t>(*value);
}

std::optional<bool> XdrReader::Bool() {
    const std::optional<uint32_t> value = U32();
    if (!value) return std::nullopt;
    if (*value > 1) {
        ok_ = false;
        return std::nullopt;
    }
    return *value == 1;
}

std::optional<std::string_view> XdrReader::Opaque(uint32_t limit) {
    const std::optional<uint32_t> length = U32();
    if (!length) return std::nullopt;
    if (*length > limit || !Has(Padded(*length))) {
        ok_ = false;
        return std::nullopt;
    }
    // The view stops at the length, while the cursor also skips the padding: a 5-byte item moves
    // it by 8.
    const std::string_view bytes = bytes_.substr(at_, *length);
    at_ += Padded(*length);
    return bytes;
}

}  // namespace z210::scpi::vxi11
