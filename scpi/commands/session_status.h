// The status of one connection: its error queue and the IEEE 488.2 registers (standard event
// status and its enable mask, the service request enable mask), and whether *OPC is waiting.
#pragma once

#include <cstdint>

#include "scpi/parser/error_queue.h"

namespace z210::scpi {

// Bits of the status byte.
inline constexpr uint8_t kErrorAvailableBit = 0x04;
inline constexpr uint8_t kEventSummaryBit = 0x20;
inline constexpr uint8_t kRequestServiceBit = 0x40;

struct SessionStatus {
    ErrorQueue errors;
    uint8_t eventStatus = 0;  // *ESR?
    uint8_t eventEnable = 0;  // *ESE
    uint8_t serviceEnable = 0;  // *SRE (bit 6 is never kept)
    bool operationCompleteArmed = false;  // *OPC given while an operation was pending

    // Queues the error and sets its event bit.
    void Report(Error error);
    // *STB?: error queue not empty, event summary, and the request-service summary of both.
    uint8_t StatusByte() const;
    // *CLS: the queue, the event status and a pending *OPC cleared.
    void Clear();
};

}  // namespace z210::scpi
