#include "scpi/commands/reading_memory.h"

#include <algorithm>

namespace z210::scpi {

bool ReadingMemory::Append(std::span<const double> values) {
    values_.insert(values_.end(), values.begin(), values.end());
    if (values_.size() <= kCapacity) return true;
    values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(values_.size() - kCapacity));
    return false;
}

std::vector<double> ReadingMemory::Remove(size_t count) {
    count = std::min(count, values_.size());
    std::vector<double> oldest(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(count));
    values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(count));
    return oldest;
}

}  // namespace z210::scpi
