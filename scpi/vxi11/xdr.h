// XDR (RFC 4506) for the ONC RPC messages: big-endian 32-bit words, variable-length opaque data
// and strings padded to a multiple of four bytes. The reader never reads past its bytes: a
// truncated item or a length over its limit makes it fail, and it stays failed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace z210::scpi::vxi11 {

class XdrWriter {
public:
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bool(bool value) { U32(value ? 1 : 0); }
    // Variable-length opaque data or a string: its length, its bytes, zeros to a multiple of four.
    void Opaque(std::string_view bytes);
    const std::string& Bytes() const { return bytes_; }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

class XdrReader {
public:
    explicit XdrReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<uint32_t> U32();
    std::optional<int32_t> I32();
    // Only 0 and 1 are booleans.
    std::optional<bool> Bool();
    // Variable-length opaque data or a string of at most `limit` bytes; its padding is skipped.
    std::optional<std::string_view> Opaque(uint32_t limit);
    // Whether every read so far succeeded.
    bool Ok() const { return ok_; }
    size_t Left() const { return bytes_.size() - at_; }
    std::string_view Rest() const { return bytes_.substr(at_); }

private:
    bool Has(size_t count);

    std::string_view bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace z210::scpi::vxi11
