/*
 * Hands a link's queued responses to device_read piece by piece, setting the reason bits for
 * whatever ended each piece.
 */
#include "scpi/vxi11/link_output.h"

#include <algorithm>

#include "scpi/vxi11/vxi11_messages.h"

namespace z210::scpi::vxi11 {

void LinkOutput::Add(std::string message) {
    if (!message.empty()) messages_.push_back(std::move(message));
}

std::optional<ReadPiece> LinkOutput::Take(uint32_t requestSize, std::optional<char> termChar) {
    if (requestSize == 0) return ReadPiece{{}, kReasonRequestCount};
    if (messages_.empty()) return std::nullopt;
    std::string& message = messages_.front();
    size_t count = std::min<size_t>(requestSize, message.size());
    int32_t reason = 0;
    if (termChar) {
        const size_t at = message.find(*termChar);
        // For example, the message "1,2\n" read with requestSize 10 and termChar '\n': at is 3, so
        // count becomes 4, setting CHR and END but not REQCNT.
        if (at < count) {
            count = at + 1;
            reason |= kReasonTermChar;
        }
    }
    if (count == requestSize) reason |= kReasonRequestCount;
    ReadPiece piece{message.substr(0, count), reason};
    if (count == message.size()) {
        piece.reason |= kReasonEnd;
        messages_.pop_front();
    } else {
        message.erase(0, count);
    }
    return piece;
}

}  // namespace z210::scpi::vxi11
