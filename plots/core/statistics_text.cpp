#include "statistics_text.h"

#include <charconv>
#include <cmath>

namespace z210::plots {

const StatisticsRow& StatisticsHeader() {
    static const StatisticsRow kHeader{"Канал", "Величина", "Последнее", "Минимум",  "Максимум",
                                       "Среднее", "СКО",    "Ср. u",    "Отсчётов", "Перегрузок"};
    return kHeader;
}

std::string NumberText(double value) {
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
    return std::string(text, result.ptr);
}

std::string ChannelName(int channel) { return "Канал " + std::to_string(channel + 1); }

StatisticsRow StatisticsCells(const TrendStatistics& statistics, size_t series) {
    const SeriesKey& key = statistics.Layout().Series()[series];
    const KindLabel& label = LabelOf(key.kind);
    const RunningStatistics& s = statistics.Of(series);
    StatisticsRow row;
    row[0] = ChannelName(statistics.Layout().Run().channels[key.channelIndex].channel);
    row[1] = std::string(label.name) + ", " + std::string(label.unit);
    if (s.Count() > 0) {
        const double values[] = {s.Last(), s.Min(), s.Max(), s.Mean(), s.StdDev()};
        for (size_t i = 0; i < std::size(values); ++i) row[2 + i] = NumberText(values[i] * label.scale);
        if (std::isfinite(s.MeanUncertainty())) row[7] = NumberText(s.MeanUncertainty() * label.scale);
    }
    row[8] = std::to_string(s.Count());
    row[9] = std::to_string(s.OverRange());
    return row;
}

std::string StatisticsText(const TrendStatistics& statistics) {
    const auto line = [](const StatisticsRow& row) {
        std::string text;
        for (size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + row[i];
        return text + "\n";
    };
    std::string text = line(StatisticsHeader());
    for (size_t s = 0; s < statistics.Layout().Series().size(); ++s) text += line(StatisticsCells(statistics, s));
    return text;
}

}  // namespace z210::plots
