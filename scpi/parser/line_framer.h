// The bytes of a connection cut into program messages: a line ends with "\n" ("\r\n" is taken
// too), except inside the bytes of a definite-length block (#<n><length><bytes>, outside quotes),
// which may hold any byte. A line longer than kMaxLineBytes is not kept: it becomes one overrun,
// and its bytes up to the next "\n" are dropped as they come, so a connection never holds more
// than that.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace z210::scpi {

inline constexpr size_t kMaxLineBytes = 64 * 1024;

struct FramedLine {
    bool overrun = false;  // the line was too long and is dropped; text is empty
    std::string text;      // without "\n" and a "\r" before it
    bool operator==(const FramedLine&) const = default;
};

class LineFramer {
public:
    // The lines the bytes complete, in order.
    std::vector<FramedLine> Append(std::string_view bytes);
    // The bytes after the last "\n" (empty while an overrun line is being dropped).
    const std::string& Unterminated() const { return partial_; }

private:
    // Where the line's bytes stand: in plain text, a quoted string, after a "#", in a block's
    // length digits, or in its bytes.
    enum class Scan { Plain, Quoted, Hash, LengthDigits, BlockBytes };
    // Takes one byte of a line (not its ending "\n") into the scan state.
    void Track(char c);

    std::string partial_;
    bool dropping_ = false;
    Scan scan_ = Scan::Plain;
    char quote_ = 0;
    size_t digitsLeft_ = 0;  // LengthDigits: digits of the length still to come
    uint64_t blockLeft_ = 0;  // LengthDigits: the length so far; BlockBytes: bytes still to come
};

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace z210::scpi
