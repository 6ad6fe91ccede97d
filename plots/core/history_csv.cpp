#include "history_csv.h"

#include "result_format.h"

namespace z210::plots {

namespace {

// A channel's values of a record as the log line takes them (0 where its type gives none).
ChannelValues ValuesOf(const TrendHistory& history, size_t channelIndex, size_t record) {
    const auto value = [&](ValueKind kind) {
        const int series = history.Layout().SeriesOf(channelIndex, kind);
        return series < 0 ? 0.0 : history.Value(static_cast<size_t>(series), record);
    };
    return {value(ValueKind::Dc), value(ValueKind::Ac), value(ValueKind::Frequency)};
}

}  // namespace

bool WriteHistoryCsv(std::ostream& out, const TrendHistory& history) {
    const PlotRun& run = history.Layout().Run();
    const measure::DisplayPrecision precision{};
    out << measure::HeaderText(measure::OutputFormat::Csv);
    for (size_t i = 0; i < history.Size() && out; ++i) {
        for (size_t c = 0; c < run.channels.size(); ++c) {
            const PlotChannel& channel = run.channels[c];
            const measure::ResultLine line{history.FirstRecordNumber() + i, history.Time(i), channel.channel,
                                           channel.rangeIndex, channel.parameterType, ValuesOf(history, c, i)};
            out << measure::LineText(measure::OutputFormat::Csv, line, run.method, precision);
        }
    }
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace z210::plots
