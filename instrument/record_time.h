// Whether a record of the asked acquisition time can be measured as asked on the programmed
// device: not longer than the longest record the run makes, not so short that it holds fewer
// than kMinSamplesPerChannel samples per channel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "settings/measurement_kinds.h"

namespace z210 {

inline constexpr uint32_t kMinSamplesPerChannel = 64;

// What is wrong with `seconds` for records of `channels` channels at frameHz by the method, as
// one phrase naming the limit (numbers short), or nothing. The longest record is the one the run
// would size for an endless time (the spectrum method's word cap, the 32-bit word count of the
// sum method); a longer time would be cut silently.
std::optional<std::string> RecordTimeProblem(ComputationMethod method, double seconds, double frameHz,
                                             uint32_t channels);

// The length of the record the run makes for `seconds` (the spectrum method rounds its samples up
// to a power of two), in seconds; 0 when frameHz is not positive.
double RecordSeconds(ComputationMethod method, double seconds, double frameHz, uint32_t channels);

// The times RecordTimeProblem takes, as numbers: the shortest (kMinSamplesPerChannel samples per
// channel) and the longest record.
struct RecordTimeLimits {
    double shortest = 0.0;
    double longest = 0.0;
};
RecordTimeLimits RecordTimeLimitsOf(ComputationMethod method, double frameHz, uint32_t channels);

}  // namespace z210
