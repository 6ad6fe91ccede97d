#include "instrument/reading.h"

#include <algorithm>

#include "z210_ranges.h"

namespace z210 {

std::string_view StatusName(ReadingStatus status) {
    switch (status) {
        case ReadingStatus::Ok: return "ok";
        case ReadingStatus::OverRange: return "overload";
        case ReadingStatus::NoSignal: break;
    }
    return "no-signal";
}

const Reading* Record::Find(int channel) const {
    const auto found = std::find_if(readings.begin(), readings.end(), [channel](const Reading& r) { return r.channel == channel; });
    return found == readings.end() ? nullptr : &*found;
}

Reading ReadingOf(int channel, double rangeVolts, int parameterType, bool spectrumMethod, const ChannelReading& measured) {
    Reading reading{channel, rangeVolts, parameterType, {}, {}, {}, ReadingStatus::Ok};
    if (measured.overRange)
        reading.status = ReadingStatus::OverRange;
    else if (measured.noSignal)
        reading.status = ReadingStatus::NoSignal;
    if (measured.noSignal) return reading;
    if (parameterType == 0 || parameterType == 2) reading.dcVolts = measured.dc;
    if (parameterType == 1 || parameterType == 2) reading.acVolts = measured.ac;
    if (parameterType == 1 && spectrumMethod) reading.frequencyHz = measured.frequency;
    return reading;
}

std::vector<Reading> ReadingsOf(const AcquisitionSetup& setup, const RecordValues& values) {
    std::vector<Reading> readings;
    for (size_t k = 0; k < kAdcChannelCount; ++k) {
        if (setup.lChannelOfChannel[k] == kNoLogicalChannel) continue;
        readings.push_back(ReadingOf(static_cast<int>(k) + 1, RangeVoltsOf(setup.rangeIndex[k]), setup.parType[k],
                                     setup.method == ComputationMethod::Fft, values[k]));
    }
    return readings;
}

}  // namespace z210
