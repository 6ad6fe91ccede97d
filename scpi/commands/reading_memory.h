// The reading memory: every value measured since the last measurement began, oldest first, up
// to kCapacity values; when it is full, the oldest values give way to new ones.
#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <vector>

namespace z210::scpi {

class ReadingMemory {
public:
    static constexpr size_t kCapacity = 100000;

    void Clear() { values_.clear(); }
    // Adds the values; false when older values had to be dropped for them.
    bool Append(std::span<const double> values);
    size_t Count() const { return values_.size(); }
    // The `count` oldest values, removed (count <= Count()).
    std::vector<double> Remove(size_t count);

private:
    std::deque<double> values_;
};

}  // namespace z210::scpi
