/*
 * Keeps one RunningStatistics per series of the layout. Start must come first, because Clear sizes
 * the series from the layout.
 */
#include "trend_statistics.h"

namespace z210::plots {

void TrendStatistics::Start(const SeriesLayout& layout) {
    layout_ = layout;
    Clear();
}

void TrendStatistics::Add(const Record& record) {
    const std::vector<SeriesKey>& keys = layout_.Series();
    for (size_t s = 0; s < keys.size(); ++s) {
        // The over-range flag is the channel's, so all series of one channel count the same
        // over-range records.
        const bool overRange = layout_.StatusIn(record, keys[s].channelIndex) == ReadingStatus::OverRange;
        series_[s].Add(layout_.ValueIn(record, s), overRange, layout_.UncertaintyIn(record, s));
    }
}

void TrendStatistics::Clear() { series_.assign(layout_.Series().size(), RunningStatistics{}); }

}  // namespace z210::plots
