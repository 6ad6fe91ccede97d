/*
 * Checks interleaved frames of converted volts against a running counter per logical channel. Each
 * value is compared with that channel's expected code times its volts per code. A mismatch is
 * counted, and up to kKeptBreaks of them are described. The expectation then jumps to the code
 * actually found, so a single lost or repeated word is one break rather than a break on every
 * later frame.
 */
#include "counter_check.h"

#include <cmath>
#include <utility>

#include "sim_bench.h"

namespace z210bench {

CounterCheck::CounterCheck(std::vector<int64_t> firstCodes, std::vector<double> voltsPerCode)
    : next_(std::move(firstCodes)), voltsPerCode_(std::move(voltsPerCode)) {}

void CounterCheck::Check(const double* volts, uint64_t frames) {
    const size_t channels = next_.size();
    for (uint64_t f = 0; f < frames; ++f, ++frames_) {
        for (size_t l = 0; l < channels; ++l) {
            const double value = *volts++;
            int64_t& next = next_[l];
            // Compared exactly, so any difference in the double, however small, counts as a break.
            if (value != static_cast<double>(next) * voltsPerCode_[l]) {
                const auto found = static_cast<int64_t>(std::llround(value / voltsPerCode_[l]));
                if (firstBreaks_.size() < kKeptBreaks)
                    firstBreaks_.push_back("frame " + std::to_string(frames_) + ", logical channel " +
                                           std::to_string(l) + ": code " + std::to_string(found) + " (" +
                                           std::to_string(value) + " V), expected " + std::to_string(next));
                ++breaks_;
                // The found code is wrapped into 0 to kCounterCodes - 1 even when negative: found
                // = -1 gives (-1 % K + K) % K = K - 1. The increment below then makes the next
                // expected code the one after the found one.
                next = (found % z210sim::kCounterCodes + z210sim::kCounterCodes) % z210sim::kCounterCodes;
            }
            // The counter wraps from its last code back to 0, so the code after kCounterCodes - 1
            // is expected to be 0.
            if (++next == z210sim::kCounterCodes) next = 0;
        }
    }
}

}  // namespace z210bench
