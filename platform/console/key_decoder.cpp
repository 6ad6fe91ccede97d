/*
 * A byte-driven state machine turns keyboard bytes into keys. Feed moves between Idle, Escape,
 * ControlSequence and SingleShift and queues each finished key. EndOfPause settles whatever a
 * pause leaves pending. NextKey hands the keys out first in, first out. The caller must call
 * EndOfPause when no byte follows in time, or a lone ESC stays pending.
 */
#include "key_decoder.h"

#include "console.h"

namespace z210 {

namespace {

constexpr unsigned char kEsc = 0x1B;

// A final byte ends a control sequence, so ESC [ A gives 256 + 65 = 321. Parameter and
// intermediate bytes, such as digits and ';', only extend it.
bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }

}  // namespace

void KeyDecoder::Idle(unsigned char byte) {
    if (byte == kEsc && sequences_)
        state_ = State::Escape;
    else
        keys_.push_back(byte);
}

void KeyDecoder::Feed(unsigned char byte) {
    switch (state_) {
        case State::Idle:
            Idle(byte);
            break;
        case State::Escape:
            if (byte == '[') {
                state_ = State::ControlSequence;
            } else if (byte == 'O') {
                state_ = State::SingleShift;
            } else if (byte == kEsc) {
                // ESC pressed twice: the first one stands alone, the second may start anything.
                keys_.push_back(kEscapeKey);
            } else {
                // This is Alt+key: ESC followed by 'x' gives the single key kExtendedKeyBase +
                // 'x'.
                keys_.push_back(kExtendedKeyBase + byte);
                state_ = State::Idle;
            }
            break;
        case State::ControlSequence:
            if (IsFinalByte(byte)) {
                keys_.push_back(kExtendedKeyBase + byte);
                state_ = State::Idle;
            } else if (!IsParameterOrIntermediate(byte)) {
                // Not a well-formed sequence: drop what came so far and read the byte afresh.
                state_ = State::Idle;
                Idle(byte);
            }
            break;
        // After ESC O exactly one byte follows, so any byte completes the key.
        case State::SingleShift:
            keys_.push_back(kExtendedKeyBase + byte);
            state_ = State::Idle;
            break;
    }
}

void KeyDecoder::EndOfPause() {
    if (state_ == State::Escape) keys_.push_back(kEscapeKey);
    state_ = State::Idle;
}

std::optional<int> KeyDecoder::NextKey() {
    if (keys_.empty()) return std::nullopt;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::Clear() {
    keys_.clear();
    state_ = State::Idle;
}

}  // namespace z210
