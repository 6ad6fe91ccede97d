/*
 * Holds one connection's status. Report queues an error and sets its event bit, StatusByte
 * combines the error queue, the register summaries and the enable masks into *STB?, and Clear
 * resets the events and the error queue.
 */
#include "scpi/commands/session_status.h"

#include <utility>

namespace z210::scpi {

void SessionStatus::Report(Error error) {
    eventStatus |= EventBitOf(error.code);
    errors.Push(std::move(error));
}

uint8_t SessionStatus::StatusByte() const {
    uint8_t status = 0;
    if (errors.Count() > 0) status |= kErrorAvailableBit;
    if (questionable.Summary()) status |= kQuestionableSummaryBit;
    if (eventStatus & eventEnable) status |= kEventSummaryBit;
    if (operation.Summary()) status |= kOperationSummaryBit;
    // The request-service bit is set when any enabled summary bit is set, with bit 6 itself
    // excluded. For example, *SRE 4 with an error queued gives 0x44.
    if (status & serviceEnable & ~kRequestServiceBit) status |= kRequestServiceBit;
    return status;
}

void SessionStatus::Clear() {
    errors.Clear();
    eventStatus = 0;
    // Only the event parts are cleared; the enable masks keep their values.
    questionable.event = 0;
    operation.event = 0;
    operationCompleteArmed = false;
}

}  // namespace z210::scpi
