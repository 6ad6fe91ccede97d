#include "trend_history.h"

#include <limits>

namespace z210::plots {

void TrendHistory::Start(const SeriesLayout& layout) {
    layout_ = layout;
    times_.Clear();
    utcTicks_.Clear();
    statuses_.clear();
    statuses_.resize(layout.ChannelCount());
    values_.clear();
    values_.resize(layout.Series().size());
    firstRecord_ = 1;
}

void TrendHistory::Append(const PlotRecord& record) {
    times_.PushBack(record.seconds);
    utcTicks_.PushBack(record.utc.time_since_epoch().count());
    const auto statusOf = [&record](size_t c) {
        return c < record.readings.size() ? record.readings[c].status : ReadingStatus::NoSignal;
    };
    for (size_t c = 0; c < statuses_.size(); ++c) statuses_[c].PushBack(static_cast<uint8_t>(statusOf(c)));
    const std::vector<SeriesKey>& series = layout_.Series();
    for (size_t s = 0; s < series.size(); ++s) {
        const size_t c = series[s].channelIndex;
        values_[s].PushBack(statusOf(c) == ReadingStatus::NoSignal ? std::numeric_limits<double>::quiet_NaN()
                                                                    : ValueOf(record.readings[c], series[s].kind));
    }
}

void TrendHistory::Clear() {
    firstRecord_ += Size();
    times_.Clear();
    utcTicks_.Clear();
    for (auto& column : statuses_) column.Clear();
    for (auto& column : values_) column.Clear();
}

size_t TrendHistory::BytesUsed() const {
    size_t bytes = times_.BytesUsed() + utcTicks_.BytesUsed();
    for (const auto& column : statuses_) bytes += column.BytesUsed() + sizeof column;
    for (const auto& column : values_) bytes += column.BytesUsed() + sizeof column;
    return bytes;
}

}  // namespace z210::plots
