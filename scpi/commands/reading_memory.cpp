/*
 * Keeps the stored readings in a deque, appending at the back and trimming or removing from the
 * front.
 */
#include "scpi/commands/reading_memory.h"

#include <algorithm>

namespace z210::scpi {

bool ReadingMemory::Append(std::span<const StoredReading> readings) {
    readings_.insert(readings_.end(), readings.begin(), readings.end());
    if (readings_.size() <= kCapacity) return true;
    // Appending first and trimming afterwards keeps the newest readings. For example, 99,990
    // stored plus 20 appended makes 100,010, so the 10 oldest are erased and the call returns
    // false.
    readings_.erase(readings_.begin(), readings_.begin() + static_cast<std::ptrdiff_t>(readings_.size() - kCapacity));
    return false;
}

std::vector<StoredReading> ReadingMemory::Remove(size_t count) {
    // A count above Count() is clamped, so the call returns and removes everything.
    count = std::min(count, readings_.size());
    std::vector<StoredReading> oldest(readings_.begin(), readings_.begin() + static_cast<std::ptrdiff_t>(count));
    readings_.erase(readings_.begin(), readings_.begin() + static_cast<std::ptrdiff_t>(count));
    return oldest;
}

}  // namespace z210::scpi
