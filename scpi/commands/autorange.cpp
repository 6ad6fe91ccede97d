/*
 * Runs autoranging in two steps. Autoranges says whether a ranging record is needed, and
 * RangingSetup builds that record's set-up. AutorangeIndex then turns each channel's reading from
 * it into the range kept for the measurement proper.
 */
#include "scpi/commands/autorange.h"

#include <cmath>

#include "scpi/commands/range_value.h"

namespace z210::scpi {

bool Autoranges(const InstrumentState& state) {
    for (const int channel : state.scan)
        if (state.autoRange[static_cast<size_t>(channel)] != AutoRange::Off) return true;
    return false;
}

InstrumentConfig RangingSetup(const InstrumentState& state) {
    InstrumentConfig setup = SetupOf(state);
    for (const int channel : state.scan) {
        const auto k = static_cast<size_t>(channel);
        if (state.autoRange[k] == AutoRange::Off) continue;
        setup.ranges[k] = kDefaultRangeIndex;
        setup.types[k] = kParameterAcDc;
    }
    return setup;
}

int AutorangeIndex(const Reading& reading, AmplitudeType acType) {
    if (reading.status == ReadingStatus::OverRange) return kDefaultRangeIndex;
    const double crest = acType == AmplitudeType::Rms ? std::sqrt(2.0) : 1.0;
    // A missing DC or AC value counts as 0. For example, DC -1.2 V with AC 2.0 V RMS gives a peak
    // of 1.2 + 2.0 × 1.414 ≈ 4.03 V.
    const double peak = std::fabs(reading.dcVolts.value_or(0.0)) + reading.acVolts.value_or(0.0) * crest;
    // Walks from the smallest range upwards and stops at the first one that holds the peak. Index
    // 0 is never tested, so a peak that fits nothing smaller lands at 10 V.
    for (int index = static_cast<int>(kRangeVolts.size()) - 1; index > kDefaultRangeIndex; --index)
        if (peak <= kAutorangeHeadroom * kRangeVolts[static_cast<size_t>(index)]) return index;
    return kDefaultRangeIndex;
}

}  // namespace z210::scpi
