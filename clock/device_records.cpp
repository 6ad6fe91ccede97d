#include "device_records.h"

#include <algorithm>
#include <new>

namespace z210clock {

namespace {

using ListOperation = int32_t (*)(Z210_DEV_RECORD*, uint32_t, uint32_t, uint32_t*);

uint32_t CountOf(ListOperation list) {
    uint32_t count = 0;
    return list(nullptr, 0, 0, &count) < 0 ? 0 : count;
}

// Fills at most capacity records at `into`; returns how many it got.
size_t FillFrom(ListOperation list, Z210_DEV_RECORD* into, uint32_t capacity) {
    if (capacity == 0) return 0;
    const int32_t got = list(into, capacity, 0, nullptr);
    return got < 0 ? 0 : std::min<size_t>(static_cast<size_t>(got), capacity);
}

}  // namespace

DeviceRecords::DeviceRecords() {
    const uint32_t boards = CountOf(P210_GetDevRecordsList);
    const uint32_t modules = CountOf(U210_UsbGetDevRecordsList);
    const size_t total = size_t{boards} + modules;
    if (total == 0) return;
    try {
        records_.resize(total);
    } catch (const std::bad_alloc&) {
        return;
    }
    count_ = FillFrom(P210_GetDevRecordsList, records_.data(), boards);
    count_ += FillFrom(U210_UsbGetDevRecordsList, records_.data() + count_, modules);
}

DeviceRecords::~DeviceRecords() {
    if (count_ > 0) Z210_FreeDevRecordList(records_.data(), static_cast<uint32_t>(count_));
}

}  // namespace z210clock
