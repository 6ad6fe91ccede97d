/*
 * Keeps a connection's errors first in, first out, capped at kCapacity entries.
 */
#include "scpi/parser/error_queue.h"

#include <utility>

namespace z210::scpi {

void ErrorQueue::Push(Error error) {
    if (errors_.size() < kCapacity) {
        errors_.push_back(std::move(error));
        return;
    }
    // A full queue overwrites its last entry, so further pushes leave one overflow error.
    errors_.back() = Error{kQueueOverflow, {}};
}

Error ErrorQueue::Pop() {
    if (errors_.empty()) return {};
    Error oldest = std::move(errors_.front());
    errors_.pop_front();
    return oldest;
}

}  // namespace z210::scpi
