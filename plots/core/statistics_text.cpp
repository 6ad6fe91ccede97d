/*
 * Builds the statistics table's text. Cells fills one row from a series' running statistics, using
 * the series' label for the unit and scale. It takes a number formatter, so the same row serves
 * the display (fixed decimals by range and kind) and the copied table (exact text). StatisticsText
 * joins the header and every series' row with tabs and line feeds.
 */
#include "statistics_text.h"

#include <charconv>
#include <cmath>

namespace z210::plots {

namespace {

// The spread and the uncertainty of a mean are read finer than the values themselves.
constexpr int kSpreadExtraDecimals = 2;

using Text = std::string (*)(double value, int decimals);

// Row layout: channel, quantity, last, minimum, maximum, mean, standard deviation, mean
// uncertainty, count, over-range count. Every value is multiplied by label.scale, so volts or
// hertz are shown in the label's unit.
StatisticsRow Cells(const TrendStatistics& statistics, size_t series, int decimals, Text text) {
    const SeriesKey& key = statistics.Layout().Series()[series];
    const KindLabel& label = LabelOf(key.kind);
    const RunningStatistics& s = statistics.Of(series);
    StatisticsRow row;
    row[0] = ChannelName(statistics.Layout().Run().channels[key.channelIndex].channel);
    row[1] = std::string(label.name) + ", " + std::string(label.unit);
    // With no values counted, the six value cells stay empty strings, but the counts are still
    // written.
    if (s.Count() > 0) {
        const double values[] = {s.Last(), s.Min(), s.Max(), s.Mean()};
        for (size_t i = 0; i < std::size(values); ++i) row[2 + i] = text(values[i] * label.scale, decimals);
        row[6] = text(s.StdDev() * label.scale, decimals + kSpreadExtraDecimals);
        // An infinite or NaN mean uncertainty leaves its cell empty instead of printing a
        // non-number.
        if (std::isfinite(s.MeanUncertainty()))
            row[7] = text(s.MeanUncertainty() * label.scale, decimals + kSpreadExtraDecimals);
    }
    row[8] = std::to_string(s.Count());
    row[9] = std::to_string(s.OverRange());
    return row;
}

}  // namespace

const StatisticsRow& StatisticsHeader() {
    // A function-local static is built once, on first call, and shared by every caller.
    static const StatisticsRow kHeader{"Канал", "Величина", "Последнее", "Минимум",  "Максимум",
                                       "Среднее", "СКО",    "Ср. u",    "Показаний", "Перегрузок"};
    return kHeader;
}

std::string NumberText(double value) {
    char text[40];
    // std::to_chars ignores the locale, so the decimal separator is always '.'. The general format
    // with precision 7 gives seven significant digits, and 40 chars hold any such double.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
    return std::string(text, result.ptr);
}

// Names count from 1: index 0 shows as "Канал 1".
std::string ChannelName(int channel) { return "Канал " + std::to_string(channel + 1); }

StatisticsRow StatisticsCells(const TrendStatistics& statistics, size_t series, const DisplayDecimals& decimals) {
    const SeriesKey& key = statistics.Layout().Series()[series];
    // Decimals come from the display settings for the series' kind and its channel's range.
    const int places = DecimalsOf(decimals, key.kind, statistics.Layout().Run().channels[key.channelIndex].rangeIndex);
    return Cells(statistics, series, places, FixedText);
}

std::string StatisticsText(const TrendStatistics& statistics) {
    const auto line = [](const StatisticsRow& row) {
        std::string text;
        for (size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + row[i];
        return text + "\n";
    };
    std::string text = line(StatisticsHeader());
    for (size_t s = 0; s < statistics.Layout().Series().size(); ++s)
        text += line(Cells(statistics, s, 0, [](double value, int) { return ExactText(value); }));
    return text;
}

}  // namespace z210::plots
