// Turns keyboard bytes into keys. On a terminal ESC alone is the escape key, while the sequences
// that start with ESC (arrow and function keys, Alt+key) are read whole and give one extended key.
// Whether an ESC is alone is known only when no byte follows within a short pause.
#pragma once

#include <deque>
#include <optional>

namespace z210 {

class KeyDecoder {
public:
    // With sequences off every byte is a key of its own (input from a pipe or a file).
    explicit KeyDecoder(bool sequences) : sequences_(sequences) {}

    void Feed(unsigned char byte);
    // No byte came within the pause: a pending ESC is the escape key, a cut sequence is dropped.
    void EndOfPause();
    // True while a byte within the pause could still change what the last bytes mean.
    bool AwaitsMore() const { return state_ != State::Idle; }
    std::optional<int> NextKey();
    void Clear();

private:
    enum class State { Idle, Escape, ControlSequence, SingleShift };

    void Idle(unsigned char byte);

    bool sequences_;
    State state_ = State::Idle;
    std::deque<int> keys_;
};

}  // namespace z210
