#include "device_records.h"

#include <algorithm>
#include <new>

namespace z210clock {

namespace {

using ListOperation = int32_t (*)(Z210_DEV_RECORD*, uint32_t, uint32_t, uint32_t*);

// The number of devices the list holds; a failing query leaves it 0 and sets result.
uint32_t CountOf(ListOperation list, int32_t& result) {
    uint32_t count = 0;
    const int32_t r = list(nullptr, 0, 0, &count);
    if (r >= 0) return count;
    result = r;
    return 0;
}

// Fills at most capacity records at `into`; returns how many it got. A failing fill gets none
// and sets result.
size_t FillFrom(ListOperation list, Z210_DEV_RECORD* into, uint32_t capacity, int32_t& result) {
    if (capacity == 0) return 0;
    const int32_t got = list(into, capacity, 0, nullptr);
    if (got >= 0) return std::min<size_t>(static_cast<size_t>(got), capacity);
    result = got;
    return 0;
}

}  // namespace

DeviceRecords::DeviceRecords() {
    const uint32_t boards = CountOf(P210_GetDevRecordsList, boardResult_);
    const uint32_t modules = CountOf(U210_UsbGetDevRecordsList, moduleResult_);
    const size_t total = size_t{boards} + modules;
    if (total == 0) return;
    try {
        records_.resize(total);
    } catch (const std::bad_alloc&) {
        return;
    }
    count_ = FillFrom(P210_GetDevRecordsList, records_.data(), boards, boardResult_);
    count_ += FillFrom(U210_UsbGetDevRecordsList, records_.data() + count_, modules, moduleResult_);
}

DeviceRecords::~DeviceRecords() {
    if (count_ > 0) Z210_FreeDevRecordList(records_.data(), static_cast<uint32_t>(count_));
}

}  // namespace z210clock
