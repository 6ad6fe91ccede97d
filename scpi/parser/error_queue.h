// The error queue of one connection: first in, first out, at most 20 entries. When it is full,
// its last entry becomes -350 "Queue overflow" and later errors are dropped until it has room.
#pragma once

#include <cstddef>
#include <deque>

#include "scpi/parser/scpi_error.h"

namespace z210::scpi {

class ErrorQueue {
public:
    static constexpr size_t kCapacity = 20;

    void Push(Error error);
    // The oldest error, removed; {0, ""} ("No error") when the queue is empty.
    Error Pop();
    size_t Count() const { return errors_.size(); }
    void Clear() { errors_.clear(); }

private:
    std::deque<Error> errors_;
};

}  // namespace z210::scpi
