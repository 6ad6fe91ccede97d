// How many samples per channel one record holds, from the computation method, the acquisition
// time and the channel rate.
#pragma once

#include <cstdint>

#include "settings/measurement_kinds.h"

namespace z210 {

// The spectrum method's record stops growing at this many words (rounded down to whole frames).
inline constexpr uint32_t kRecordWordCap = 4194304;

struct RecordSize {
    ComputationMethod method;    // the method the record was sized for
    uint32_t samplesPerChannel;  // N
    uint32_t recordWords;        // N x channel count
};

// Spectrum method: the first power of two of samples lasting at least acquisitionTime, unless the
// word cap stops the doubling first (at least one sample). Sum method: acquisitionTime x
// frameFreq frames, truncated; a time or rate that is not a positive number gives N = 0. No
// channels give N = 0 with either method.
RecordSize SizeRecord(ComputationMethod method, double acquisitionTime, double frameFreq, uint32_t channelCount);

}  // namespace z210
