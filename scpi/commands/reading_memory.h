// The readings a measurement stores, and the reading memory: every reading measured since the
// last measurement began, oldest first, up to kCapacity readings; when it is full, the oldest
// give way to new ones.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <span>
#include <vector>

namespace z210::scpi {

// One value of a channel in a record (an AC+DC channel gives two), with what the formatting may
// tag it with.
struct StoredReading {
    double value = 0.0;
    int channel = 0;                            // from 1
    std::chrono::system_clock::time_point utc;  // the end of its record
    double uncertainty = 9.91e37;               // its standard uncertainty; not a number where none
    bool operator==(const StoredReading&) const = default;
};

class ReadingMemory {
public:
    static constexpr size_t kCapacity = 100000;

    void Clear() { readings_.clear(); }
    // Adds the readings; false when older readings had to be dropped for them.
    bool Append(std::span<const StoredReading> readings);
    size_t Count() const { return readings_.size(); }
    // The `count` oldest readings, removed (count <= Count()).
    std::vector<StoredReading> Remove(size_t count);
    // All readings, oldest first.
    const std::deque<StoredReading>& All() const { return readings_; }

private:
    std::deque<StoredReading> readings_;
};

}  // namespace z210::scpi
