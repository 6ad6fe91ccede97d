#include "trend_statistics.h"

#include <limits>

namespace z210::plots {

void TrendStatistics::Start(const SeriesLayout& layout) {
    layout_ = layout;
    Clear();
}

void TrendStatistics::Add(const PlotRecord& record) {
    const std::vector<SeriesKey>& keys = layout_.Series();
    for (size_t s = 0; s < keys.size(); ++s) {
        const size_t c = keys[s].channelIndex;
        if (c >= record.readings.size()) {
            series_[s].Add(std::numeric_limits<double>::quiet_NaN(), false);
            continue;
        }
        const PlotReading& reading = record.readings[c];
        const bool none = reading.status == ReadingStatus::NoSignal;
        series_[s].Add(none ? std::numeric_limits<double>::quiet_NaN() : ValueOf(reading, keys[s].kind),
                       reading.status == ReadingStatus::OverRange);
    }
}

void TrendStatistics::Clear() { series_.assign(layout_.Series().size(), RunningStatistics{}); }

}  // namespace z210::plots
