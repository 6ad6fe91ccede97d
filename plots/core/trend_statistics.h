// The statistics of every series of a run since its start or since they were cleared.
#pragma once

#include <vector>

#include "running_statistics.h"
#include "series_layout.h"

namespace z210::plots {

class TrendStatistics {
public:
    void Start(const SeriesLayout& layout);
    // A record's readings of the run's channels; a channel the record does not measure counts as
    // no signal.
    void Add(const Record& record);
    void Clear();

    const SeriesLayout& Layout() const { return layout_; }
    const RunningStatistics& Of(size_t series) const { return series_[series]; }

private:
    SeriesLayout layout_;
    std::vector<RunningStatistics> series_;
};

}  // namespace z210::plots
