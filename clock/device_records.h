// The records of every attached board and module, boards first, as the library lists them.
#pragma once

#include <cstddef>
#include <vector>

#include "z210api.h"

namespace z210clock {

class DeviceRecords {
public:
    // Asks both lists for their counts, then fills the boards and behind them the modules. A
    // list that fails or a count that cannot be allocated gives fewer (or no) records.
    DeviceRecords();
    DeviceRecords(const DeviceRecords&) = delete;
    DeviceRecords& operator=(const DeviceRecords&) = delete;
    // Hands the records back to the library.
    ~DeviceRecords();

    size_t size() const { return count_; }
    const Z210_DEV_RECORD& operator[](size_t i) const { return records_[i]; }

private:
    std::vector<Z210_DEV_RECORD> records_;
    size_t count_ = 0;
};

}  // namespace z210clock
