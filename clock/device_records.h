// The records of every attached board and module, boards first, as the library lists them.
#pragma once

#include <cstddef>
#include <vector>

#include "z210api.h"

namespace z210clock {

class DeviceRecords {
public:
    // Asks both lists for their counts, then fills the boards and behind them the modules. A list
    // whose count or fill fails adds no records and keeps the library's result; a total that
    // cannot be allocated gives no records.
    DeviceRecords();
    DeviceRecords(const DeviceRecords&) = delete;
    DeviceRecords& operator=(const DeviceRecords&) = delete;
    // Hands the records back to the library.
    ~DeviceRecords();

    size_t size() const { return count_; }
    const Z210_DEV_RECORD& operator[](size_t i) const { return records_[i]; }

    // 0 when the board (module) list was read, else the library's failing result.
    int32_t BoardListResult() const { return boardResult_; }
    int32_t ModuleListResult() const { return moduleResult_; }

private:
    std::vector<Z210_DEV_RECORD> records_;
    size_t count_ = 0;
    int32_t boardResult_ = Z210_OK;
    int32_t moduleResult_ = Z210_OK;
};

}  // namespace z210clock
