// Checks the converted records of a stream of counter inputs (SignalTerm::Kind::Counter): on each
// logical channel every value must be exactly the counter's next code in volts, so a word lost,
// repeated or out of order shows as a break. After a break the check follows the value it found,
// so each fault counts once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace z210bench {

class CounterCheck {
public:
    // Per logical channel: the code of its first value and the volts of one code of its range.
    CounterCheck(std::vector<int64_t> firstCodes, std::vector<double> voltsPerCode);

    // Checks `frames` frames of values (logical channel 0 first in each), the next ones of the stream.
    void Check(const double* volts, uint64_t frames);

    uint64_t Frames() const { return frames_; }
    uint64_t Breaks() const { return breaks_; }
    const std::vector<std::string>& FirstBreaks() const { return firstBreaks_; }  // at most kKeptBreaks

    static constexpr size_t kKeptBreaks = 10;

private:
    std::vector<int64_t> next_;  // per channel: the code its next value must have
    std::vector<double> voltsPerCode_;
    uint64_t frames_ = 0;
    uint64_t breaks_ = 0;
    std::vector<std::string> firstBreaks_;
};

}  // namespace z210bench
