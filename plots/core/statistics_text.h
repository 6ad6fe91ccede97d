// The statistics table as text: its column headers, each series' cells (values in the unit the
// window shows: mV, kHz), and the whole table as tab-separated lines to copy.
#pragma once

#include <array>
#include <string>

#include "trend_statistics.h"

namespace z210::plots {

inline constexpr size_t kStatisticsColumns = 10;
using StatisticsRow = std::array<std::string, kStatisticsColumns>;

const StatisticsRow& StatisticsHeader();
// "Канал 7", "AC, мВ", last, minimum, maximum, mean, standard deviation (empty before the first
// value), the mean of the values' uncertainties u (empty while none had one), values counted,
// over-range records.
StatisticsRow StatisticsCells(const TrendStatistics& statistics, size_t series);
// The header and a line per series, fields separated by tabs, each line ended by a line feed.
std::string StatisticsText(const TrendStatistics& statistics);

// Seven significant digits with "." as separator, whatever the locale.
std::string NumberText(double value);
// "Канал 7" for physical channel 6.
std::string ChannelName(int channel);

}  // namespace z210::plots
