/*
 * Turns what a client sent into text for the log. LoggedText first cuts the text to
 * kLoggedLineLength bytes and then walks it: printable ASCII bytes and whole UTF-8 sequences that
 * Utf8Length accepts are copied as they are, and every other byte is replaced by an escape from
 * Escape, one byte at a time.
 */
#include "scpi/commands/log_text.h"

#include "scpi/parser/line_framer.h"

namespace z210::scpi {

namespace {

// The length of the well-formed UTF-8 sequence at the start of the text, 0 when there is none.
size_t Utf8Length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte gives the length: below 0x80 one byte, from 0xC0 two, from 0xE0 three, from
    // 0xF0 four. A continuation byte (0x80–0xBF) gives 0, and IsUtf8 then decides whether the
    // whole sequence is valid.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > text.size()) return 0;
    return IsUtf8(text.substr(0, length)) ? length : 0;
}

std::string Escape(unsigned char byte) {
    switch (byte) {
    case '\r':
        return "\\r";
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\\':
        return "\\\\";
    default:
        break;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    // Two upper-case hex digits of the byte; for example 0x1B gives "\x1B".
    return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
}

}  // namespace

std::string LoggedText(std::string_view text) {
    const bool shortened = text.size() > kLoggedLineLength;
    // The cut can split a multi-byte sequence at the end; its remaining bytes then fail Utf8Length
    // and are escaped one by one.
    if (shortened) text = text.substr(0, kLoggedLineLength);
    std::string logged;
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        const size_t length = Utf8Length(text);
        // The backslash is escaped even though it is printable, so that a literal "\x41" from a
        // client cannot be mistaken for an escape.
        if (length == 1 && byte >= 0x20 && byte != 0x7F && byte != '\\') {
            logged += text[0];
        } else if (length > 1) {
            logged.append(text.substr(0, length));
        } else {
            logged += Escape(byte);
            text.remove_prefix(1);
            continue;
        }
        text.remove_prefix(length);
    }
    return shortened ? logged + "..." : logged;
}

}  // namespace z210::scpi
