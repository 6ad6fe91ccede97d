/*
 * Outgoing records are framed as one last fragment, and incoming ones are rebuilt piece by piece.
 * RecordReader keeps three things between Append calls: the partial header, the bytes left in the
 * current fragment and the record so far. That lets the stream be cut anywhere, even inside a
 * header.
 */
#include "scpi/vxi11/record_marking.h"

#include <algorithm>
#include <cstdint>

namespace z210::scpi::vxi11 {

namespace {

constexpr uint32_t kLastFragment = 0x80000000u;

}  // namespace

std::string FramedRecord(std::string_view record) {
    // Example: a 5-byte record gets header 0x80000005, written high byte first as 80 00 00 05.
    const uint32_t header = kLastFragment | static_cast<uint32_t>(record.size());
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((header >> shift) & 0xFF));
    bytes.append(record);
    return bytes;
}

std::vector<std::string> RecordReader::Append(std::string_view bytes) {
    std::vector<std::string> records;
    while (!failed_ && !bytes.empty()) {
        // A header is read only once the previous fragment is finished, and its 4 bytes may come
        // in over several calls.
        if (fragmentLeft_ == 0 && header_.size() < 4) {
            const size_t take = std::min(4 - header_.size(), bytes.size());
            header_.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (header_.size() < 4) break;
            uint32_t header = 0;
            for (const char c : header_) header = (header << 8) | static_cast<uint8_t>(c);
            fragmentLeft_ = header & ~kLastFragment;
            lastFragment_ = (header & kLastFragment) != 0;
            // The limit counts the whole record across all its fragments and is checked before
            // this fragment's bytes are stored.
            if (record_.size() + fragmentLeft_ > maxRecordBytes_) {
                failed_ = true;
                record_.clear();
                break;
            }
        }
        const size_t take = std::min(fragmentLeft_, bytes.size());
        record_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        fragmentLeft_ -= take;
        // A fragment still unfinished means the bytes are used up. A zero-length fragment falls
        // through at once, and a zero-length last fragment gives an empty record.
        if (fragmentLeft_ > 0) break;
        header_.clear();
        if (lastFragment_) {
            records.push_back(std::move(record_));
            record_.clear();
            lastFragment_ = false;
        }
    }
    return records;
}

}  // namespace z210::scpi::vxi11
