/*
 * Converts the multimeter's run and record feeds into the types the plots draw. PlotRunOf copies a
 * run's channels and parameters once per run. PlotRecordOf then lays out each record's readings in
 * that PlotRun's channel order, so it must get the PlotRun built from the same run.
 */
#include "plot_feed.h"

#include <algorithm>

namespace z210 {

namespace {

// Overload maps to OverRange, and Ok maps to Ok. NoSignal, and any value the switch does not list,
// falls through to NoSignal after it.
plots::ReadingStatus StatusOf(reading_log::ReadingStatus status) {
    switch (status) {
        case reading_log::ReadingStatus::Ok: return plots::ReadingStatus::Ok;
        case reading_log::ReadingStatus::Overload: return plots::ReadingStatus::OverRange;
        case reading_log::ReadingStatus::NoSignal: break;
    }
    return plots::ReadingStatus::NoSignal;
}

plots::PlotReading PlotReadingOf(const reading_log::LogReading& reading) {
    // A missing value becomes 0.0. Only the status shows whether the numbers mean anything.
    return {reading.dcVolts.value_or(0.0), reading.acVolts.value_or(0.0), reading.frequencyHz.value_or(0.0),
            StatusOf(reading.status)};
}

}  // namespace

plots::PlotRun PlotRunOf(const RunFeed& run) {
    plots::PlotRun plotRun;
    for (const FeedChannel& channel : run.channels)
        plotRun.channels.push_back({channel.channel, channel.rangeIndex, channel.parameterType});
    plotRun.method = run.method;
    plotRun.serial = run.serial;
    plotRun.frameHz = run.frameHz;
    plotRun.samples = run.samples;
    return plotRun;
}

plots::PlotRecord PlotRecordOf(const plots::PlotRun& run, const RecordFeed& record) {
    plots::PlotRecord plotRecord;
    plotRecord.seconds = record.stamp.seconds;
    plotRecord.utc = record.stamp.utc;
    // Takes the raw pointer from the feed's spectrum, so the feed keeps it alive.
    plotRecord.spectrum = record.spectrum.get();
    plotRecord.readings.reserve(run.channels.size());
    for (const plots::PlotChannel& channel : run.channels) {
        const auto reading = std::find_if(record.readings.begin(), record.readings.end(),
                                          [&](const reading_log::LogReading& r) { return r.channel == channel.channel + 1; });
        // An absent channel gets zeros with NoSignal, so readings always has exactly one entry per
        // run channel, in run order.
        plotRecord.readings.push_back(reading == record.readings.end()
                                          ? plots::PlotReading{0.0, 0.0, 0.0, plots::ReadingStatus::NoSignal}
                                          : PlotReadingOf(*reading));
    }
    return plotRecord;
}

}  // namespace z210
