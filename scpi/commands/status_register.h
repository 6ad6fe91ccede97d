// The two SCPI status structures of a connection, QUEStionable and OPERation: each a condition
// (what holds now, the instrument's) latched into an event register through its transition
// filters (a bit of the positive one latches the condition's rise, of the negative one its fall;
// after STATus:PRESet every rise and no fall), an enable mask, and the summary bit the pair feeds
// into the status byte.
#pragma once

#include <cstdint>

namespace z210::scpi {

// QUEStionable condition bits.
inline constexpr uint16_t kQuestionableVoltage = 1u << 0;    // a reading of the last record is over range
inline constexpr uint16_t kQuestionableFrequency = 1u << 5;  // a frequency or AC value of it has no tone
// OPERation condition bits.
inline constexpr uint16_t kOperationRanging = 1u << 2;         // autorange takes its first record
inline constexpr uint16_t kOperationMeasuring = 1u << 4;       // a measurement runs
inline constexpr uint16_t kOperationWaitingTrigger = 1u << 5;  // it waits for *TRG or its timer
inline constexpr uint16_t kOperationOutputs = 1u << 8;         // a DAC output is on
// Bit 15 is never used: registers hold 0..32767.
inline constexpr uint16_t kStatusRegisterMask = 0x7FFF;

struct StatusRegister {
    uint16_t event = 0;
    uint16_t enable = 0;
    uint16_t positive = kStatusRegisterMask;  // PTRansition
    uint16_t negative = 0;                    // NTRansition

    // The condition went from `before` to `now`: the edges the filters pass are latched.
    void Latch(uint16_t before, uint16_t now) {
        const auto rose = static_cast<uint16_t>(now & ~before);
        const auto fell = static_cast<uint16_t>(before & ~now);
        event = static_cast<uint16_t>(event | (((rose & positive) | (fell & negative)) & kStatusRegisterMask));
    }
    // STATus:PRESet: nothing enabled, every rise and no fall latched.
    void Preset() {
        enable = 0;
        positive = kStatusRegisterMask;
        negative = 0;
    }
    // The event register, cleared by reading it.
    uint16_t TakeEvent() {
        const uint16_t value = event;
        event = 0;
        return value;
    }
    bool Summary() const { return (event & enable) != 0; }
};

}  // namespace z210::scpi
