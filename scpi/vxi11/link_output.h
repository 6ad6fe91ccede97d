// What a link's device_read hands out: the responses of its lines, each one message whose last
// byte carries END. A read takes at most its request size from the oldest message and stops
// after the termination character when the client set one; the reason says which of these ended
// it (END, CHR, REQCNT, several at once when they coincide).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace z210::scpi::vxi11 {

struct ReadPiece {
    std::string data;
    int32_t reason = 0;
    bool operator==(const ReadPiece&) const = default;
};

class LinkOutput {
public:
    void Add(std::string message);
    bool Empty() const { return messages_.empty(); }
    void Clear() { messages_.clear(); }
    // The next piece of the oldest message; nothing when there is none. A request size of zero
    // gives an empty piece ended by REQCNT.
    std::optional<ReadPiece> Take(uint32_t requestSize, std::optional<char> termChar);

private:
    std::deque<std::string> messages_;
};

}  // namespace z210::scpi::vxi11
