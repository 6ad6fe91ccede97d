// Every reading of a run: per record its times, per channel its status, per series its value
// (8 bytes a value, the times and status shared by a record's values; see BytesUsed).
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "chunked_column.h"
#include "series_layout.h"

namespace z210::plots {

class TrendHistory {
public:
    // Empties the history for a run of this layout; records are numbered from 1.
    void Start(const SeriesLayout& layout);
    // Keeps a record. Readings of inputs the run does not measure are ignored; a run channel the
    // record does not measure is kept as no signal; a no-signal reading's values, and a value its
    // reading does not give, are kept as NaN.
    void Append(const Record& record);
    // Forgets the records kept; the numbering goes on.
    void Clear();

    const SeriesLayout& Layout() const { return layout_; }
    size_t Size() const { return times_.Size(); }
    // The number of the record kept first (from 1).
    uint64_t FirstRecordNumber() const { return firstRecord_; }
    double Time(size_t record) const { return times_[record]; }
    std::chrono::system_clock::time_point Utc(size_t record) const {
        return std::chrono::system_clock::time_point(std::chrono::system_clock::duration(utcTicks_[record]));
    }
    double Value(size_t series, size_t record) const { return values_[series][record]; }
    ReadingStatus Status(size_t channelIndex, size_t record) const {
        return static_cast<ReadingStatus>(statuses_[channelIndex][record]);
    }
    // A record kept as the record log writes it: its stamp (its number, times and the run's
    // serial, rate and N), and a run channel's reading (a value kept as NaN is none).
    RecordStamp Stamp(size_t record) const;
    Reading ReadingAt(size_t channelIndex, size_t record) const;
    // Values kept: records times series.
    size_t Readings() const { return Size() * values_.size(); }
    size_t BytesUsed() const;

private:
    SeriesLayout layout_;
    ChunkedColumn<double> times_;
    ChunkedColumn<std::chrono::system_clock::rep> utcTicks_;
    std::vector<ChunkedColumn<uint8_t>> statuses_;  // per channel
    std::vector<ChunkedColumn<double>> values_;     // per series
    uint64_t firstRecord_ = 1;
};

}  // namespace z210::plots
