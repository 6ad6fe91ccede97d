/*
 * Checks an acquisition time against the record sizes the run would make. RecordTimeLimitsOf finds
 * the longest record by sizing one for the largest double and converting it back to seconds with
 * RecordSeconds. RecordTimeProblem tests the longest limit first, then the minimum samples per
 * channel, and returns the first problem found.
 */
#include "instrument/record_time.h"

#include <limits>

#include "adc/core/record_sizing.h"
#include "decimal_text.h"

namespace z210 {

std::optional<std::string> RecordTimeProblem(ComputationMethod method, double seconds, double frameHz,
                                             uint32_t channels) {
    // The channel count and frame rate text, shared by both messages.
    const std::string frame = "каналов: " + std::to_string(channels) + ", кадр " + FormatShort(frameHz / 1000.0) + " кГц";
    const double longestSeconds = RecordTimeLimitsOf(method, frameHz, channels).longest;
    if (seconds > longestSeconds)
        return "запись " + FormatShort(seconds) + " с длиннее наибольшей, " + FormatShort(longestSeconds) + " с (" + frame +
               ")";
    const RecordSize size = SizeRecord(method, seconds, frameHz, channels);
    // The shortest time is quoted as kMinSamplesPerChannel / frameHz, e.g. 64 / 1000 Hz = 0.064 s.
    if (size.samplesPerChannel < kMinSamplesPerChannel)
        return "в записи " + FormatShort(seconds) + " с отсчётов на канал " + std::to_string(size.samplesPerChannel) +
               ", нужно не меньше " + std::to_string(kMinSamplesPerChannel) + " (время от " +
               FormatShort(kMinSamplesPerChannel / frameHz) + " с; " + frame + ")";
    return std::nullopt;
}

double RecordSeconds(ComputationMethod method, double seconds, double frameHz, uint32_t channels) {
    // The negated test also turns a NaN rate into 0.
    if (!(frameHz > 0)) return 0.0;
    return SizeRecord(method, seconds, frameHz, channels).samplesPerChannel / frameHz;
}

RecordTimeLimits RecordTimeLimitsOf(ComputationMethod method, double frameHz, uint32_t channels) {
    // The longest record is the record SizeRecord makes for the largest double, so it holds
    // whatever cap the method puts on its samples.
    return {kMinSamplesPerChannel / frameHz, RecordSeconds(method, std::numeric_limits<double>::max(), frameHz, channels)};
}

}  // namespace z210
