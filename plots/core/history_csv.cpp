#include "history_csv.h"

#include <vector>

#include "csv_log.h"
#include "z210_ranges.h"

namespace z210::plots {

namespace {

// A channel's values of a record as the measurement gave them (0 where its type gives none).
reading_log::MeasuredChannel MeasuredOf(const TrendHistory& history, size_t channelIndex, size_t record) {
    const auto value = [&](ValueKind kind) {
        const int series = history.Layout().SeriesOf(channelIndex, kind);
        return series < 0 ? 0.0 : history.Value(static_cast<size_t>(series), record);
    };
    const ReadingStatus status = history.Status(channelIndex, record);
    return {value(ValueKind::Dc), value(ValueKind::Ac), value(ValueKind::Frequency),
            status == ReadingStatus::OverRange, status == ReadingStatus::NoSignal};
}

}  // namespace

bool WriteHistoryCsv(std::ostream& out, const TrendHistory& history) {
    const PlotRun& run = history.Layout().Run();
    const bool spectrumMethod = run.method == ComputationMethod::Fft;
    out << reading_log::CsvHeader();
    std::vector<reading_log::LogReading> readings(run.channels.size());
    for (size_t i = 0; i < history.Size() && out; ++i) {
        const reading_log::RecordStamp stamp{history.FirstRecordNumber() + i, history.Time(i), history.Utc(i),
                                             run.serial, run.frameHz, run.samples};
        for (size_t c = 0; c < run.channels.size(); ++c) {
            const PlotChannel& channel = run.channels[c];
            readings[c] = reading_log::ReadingOf(channel.channel + 1, RangeVoltsOf(channel.rangeIndex),
                                                 channel.parameterType, spectrumMethod, MeasuredOf(history, c, i));
        }
        out << reading_log::CsvLines(stamp, readings);
    }
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace z210::plots
