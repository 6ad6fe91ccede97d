// The status of one connection: its error queue, the IEEE 488.2 registers (standard event
// status and its enable mask, the service request enable mask), the SCPI QUEStionable and
// OPERation registers, and whether *OPC is waiting.
#pragma once

#include <cstdint>

#include "scpi/commands/status_register.h"
#include "scpi/parser/error_queue.h"

namespace z210::scpi {

// Bits of the status byte.
inline constexpr uint8_t kErrorAvailableBit = 0x04;
inline constexpr uint8_t kQuestionableSummaryBit = 0x08;
inline constexpr uint8_t kEventSummaryBit = 0x20;
inline constexpr uint8_t kRequestServiceBit = 0x40;
inline constexpr uint8_t kOperationSummaryBit = 0x80;

struct SessionStatus {
    ErrorQueue errors;
    uint8_t eventStatus = 0;  // *ESR?
    uint8_t eventEnable = 0;  // *ESE
    uint8_t serviceEnable = 0;  // *SRE (bit 6 is never kept)
    bool operationCompleteArmed = false;  // *OPC given while an operation was pending
    StatusRegister questionable;  // STATus:QUEStionable
    StatusRegister operation;     // STATus:OPERation

    // Queues the error and sets its event bit.
    void Report(Error error);
    // *STB?: error queue not empty, the QUEStionable, event and OPERation summaries, and the
    // request-service summary of them.
    uint8_t StatusByte() const;
    // *CLS: the queue, the event status, the QUEStionable and OPERation events and a pending *OPC
    // cleared.
    void Clear();
};

}  // namespace z210::scpi
