// How many samples per channel one record holds, from the computation method, the acquisition
// time and the channel rate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace z210 {

// The spectrum method's record stops growing at this many words (rounded down to whole frames).
inline constexpr uint32_t kRecordWordCap = 4194304;

struct RecordSize {
    std::string method;          // "sum" or "fft"; any other text was taken as "sum"
    uint32_t samplesPerChannel;  // N
    uint32_t recordWords;        // N x channel count
};

// "fft": the first power of two of samples lasting at least acquisitionTime, unless the word cap
// stops the doubling first. "sum" (and any other method): acquisitionTime x frameFreq frames,
// truncated. No channels, or a time or rate that is not a positive number, give N = 0.
RecordSize SizeRecord(std::string_view method, double acquisitionTime, double frameFreq, uint32_t channelCount);

}  // namespace z210
