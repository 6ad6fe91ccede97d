/*
 * Sizes one record for either method: a transformed record doubles N from 1 until it lasts the
 * acquisition time or would reach the word cap; otherwise time, rate and channels give a word
 * count, truncated to whole frames.
 */
#include "adc/core/record_sizing.h"

#include <cmath>

namespace z210 {

RecordSize SizeRecord(ComputationMethod method, double acquisitionTime, double frameFreq, uint32_t channelCount) {
    const uint32_t l = channelCount;
    if (TransformsRecord(method)) {
        uint64_t n = 1;
        if (l == 0) return {method, 0, 0};
        // The cap is rounded down to whole frames: with 3 channels, 4194304 % 3 = 1, giving
        // 4194303.
        const uint64_t cap = kRecordWordCap - kRecordWordCap % l;
        for (int step = 0; step < 32; ++step) {
            if (n * l >= cap || static_cast<double>(n) / frameFreq >= acquisitionTime) break;
            n *= 2;
        }
        return {method, static_cast<uint32_t>(n), static_cast<uint32_t>(n * l)};
    }
    // The product is held inside the 32-bit word count so a huge time cannot wrap around.
    const double words = std::floor(acquisitionTime * frameFreq * l);
    if (l == 0 || !(words >= 1)) return {method, 0, 0};
    const uint32_t recordWords = words >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(words);
    // A trailing partial frame is dropped: 10 words over 3 channels give N = 3.
    const uint32_t n = recordWords / l;
    return {method, n, n * l};
}

}  // namespace z210
