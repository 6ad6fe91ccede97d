/*
 * Splits a byte stream into lines at each newline outside an IEEE 488.2 definite-length block,
 * tracking quotes and block headers byte by byte so a block's bytes may contain newlines and a
 * line may span several Append calls. A line too long comes out as one overrun entry and its rest
 * is skipped up to its newline; IsUtf8 checks text for well-formed UTF-8.
 */
#include "scpi/parser/line_framer.h"

#include <algorithm>
#include <cstdint>

namespace z210::scpi {

void LineFramer::Track(char c) {
    switch (scan_) {
        case Scan::Plain:
            if (c == '"' || c == '\'') {
                scan_ = Scan::Quoted;
                quote_ = c;
            } else if (c == '#') {
                scan_ = Scan::Hash;
            }
            return;
        case Scan::Quoted:
            if (c == quote_) scan_ = Scan::Plain;  // a doubled quote opens the string again
            return;
        case Scan::Hash:
            // After '#', a digit 1 to 9 counts the length digits that follow; "#3100" reads 3
            // digits, then 100 block bytes.
            scan_ = c >= '1' && c <= '9' ? Scan::LengthDigits : Scan::Plain;
            digitsLeft_ = static_cast<size_t>(c - '0');
            blockLeft_ = 0;
            return;
        case Scan::LengthDigits:
            if (c < '0' || c > '9') {
                scan_ = Scan::Plain;  // not a block: the parser says what is wrong
                return;
            }
            // More bytes than a line may hold make it an overrun anyway.
            blockLeft_ = std::min<uint64_t>(blockLeft_ * 10 + static_cast<uint64_t>(c - '0'), kMaxLineBytes + 1);
            // A zero length such as "#10" has no bytes, so scanning returns to Plain.
            if (--digitsLeft_ == 0) scan_ = blockLeft_ > 0 ? Scan::BlockBytes : Scan::Plain;
            return;
        case Scan::BlockBytes:
            if (--blockLeft_ == 0) scan_ = Scan::Plain;
            return;
    }
}

std::vector<FramedLine> LineFramer::Append(std::string_view bytes) {
    std::vector<FramedLine> lines;
    while (!bytes.empty()) {
        // The line's end: the first "\n" outside a block's bytes.
        size_t end = 0;
        // An overrun line is discarded whole, so its bytes are skipped without tracking up to the
        // newline.
        if (dropping_) {
            end = bytes.find('\n');
        } else {
            for (; end < bytes.size(); ++end) {
                if (bytes[end] == '\n' && scan_ != Scan::BlockBytes) break;
                Track(bytes[end]);
            }
            // No line end in this chunk: the piece waits in partial_ for the next Append.
            if (end == bytes.size()) end = std::string_view::npos;
        }
        const std::string_view piece = bytes.substr(0, end);
        if (!dropping_) {
            // Room for one byte more: a "\r" before the "\n".
            if (partial_.size() + piece.size() > kMaxLineBytes + 1) {
                dropping_ = true;
                partial_.clear();
                // The overrun is reported as soon as the limit is crossed, before the line's
                // newline arrives.
                lines.push_back({true, {}});
            } else {
                partial_.append(piece);
            }
        }
        if (end == std::string_view::npos) break;
        if (!dropping_) {
            if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
            // The extra byte was only for "\r"; a line still longer than kMaxLineBytes after
            // stripping is an overrun.
            if (partial_.size() > kMaxLineBytes)
                lines.push_back({true, {}});
            else
                lines.push_back({false, std::move(partial_)});
        }
        partial_.clear();
        dropping_ = false;
        // Each line starts plain, so an unclosed quote or block does not carry into the next.
        scan_ = Scan::Plain;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

// Rejects lead bytes that begin no sequence, truncated sequences, bad continuation bytes, overlong
// forms such as C0 80 (code 0 below least 0x80), surrogates and values above U+10FFFF.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t code = 0, least = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3Fu);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace z210::scpi
