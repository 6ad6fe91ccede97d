/*
 * Stores a run record by record in parallel chunked columns: times, UTC ticks, one status column
 * per channel and one value column per series. Start sizes the columns from the layout. Append
 * pushes one entry onto every column, so all of them stay as long as Size(). Clear empties them
 * but keeps the record numbering running.
 */
#include "trend_history.h"

#include <cmath>

#include "z210_ranges.h"

namespace z210::plots {

void TrendHistory::Start(const SeriesLayout& layout) {
    layout_ = layout;
    times_.Clear();
    utcTicks_.Clear();
    statuses_.clear();
    statuses_.resize(layout.ChannelCount());
    values_.clear();
    values_.resize(layout.Series().size());
    // Numbering restarts at 1 for each run.
    firstRecord_ = 1;
}

void TrendHistory::Append(const Record& record) {
    times_.PushBack(record.stamp.seconds);
    utcTicks_.PushBack(record.stamp.utc.time_since_epoch().count());
    for (size_t c = 0; c < statuses_.size(); ++c)
        statuses_[c].PushBack(static_cast<uint8_t>(layout_.StatusIn(record, c)));
    for (size_t s = 0; s < values_.size(); ++s) values_[s].PushBack(layout_.ValueIn(record, s));
}

void TrendHistory::Clear() {
    // The count is added before clearing. Example: 500 records kept from number 1 make the next
    // kept record number 501.
    firstRecord_ += Size();
    times_.Clear();
    utcTicks_.Clear();
    for (auto& column : statuses_) column.Clear();
    for (auto& column : values_) column.Clear();
}

RecordStamp TrendHistory::Stamp(size_t record) const {
    const RunDescription& run = layout_.Run();
    return {firstRecord_ + record, Time(record), Utc(record), run.serial, run.frameHz, run.samples, run.start};
}

Reading TrendHistory::ReadingAt(size_t channelIndex, size_t record) const {
    const RunChannel& channel = layout_.Run().channels[channelIndex];
    // A kind the channel's type does not give has no series, and a value stored as NaN is returned
    // as an absent value.
    const auto kept = [&](ValueKind kind) -> std::optional<double> {
        const int series = layout_.SeriesOf(channelIndex, kind);
        if (series < 0) return std::nullopt;
        const double value = Value(static_cast<size_t>(series), record);
        return std::isnan(value) ? std::nullopt : std::optional<double>(value);
    };
    // The stored channel index counts from 0, while the reading's input counts from 1.
    return {channel.channel + 1,      RangeVoltsOf(channel.rangeIndex), channel.parameterType,
            kept(ValueKind::Dc),      kept(ValueKind::Ac),              kept(ValueKind::Frequency),
            Status(channelIndex, record)};
}

size_t TrendHistory::BytesUsed() const {
    size_t bytes = times_.BytesUsed() + utcTicks_.BytesUsed();
    // sizeof column adds each column object's own size to the data it holds.
    for (const auto& column : statuses_) bytes += column.BytesUsed() + sizeof column;
    for (const auto& column : values_) bytes += column.BytesUsed() + sizeof column;
    return bytes;
}

}  // namespace z210::plots
