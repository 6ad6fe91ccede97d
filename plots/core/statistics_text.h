// The statistics table as text: its column headers and each series' cells in the unit the window
// shows (mV, kHz) at the meter's resolution, and the whole table as tab-separated lines to copy,
// its numbers in full precision for a spreadsheet.
#pragma once

#include <array>
#include <string>

#include "display_decimals.h"
#include "trend_statistics.h"

namespace z210::plots {

inline constexpr size_t kStatisticsColumns = 10;
using StatisticsRow = std::array<std::string, kStatisticsColumns>;

const StatisticsRow& StatisticsHeader();
// "Канал 7", "AC, мВ"; the last, minimum, maximum and mean values with the decimals the display
// shows for the channel's range and kind; the standard deviation and the mean of the values'
// uncertainties u with two decimals more (empty before the first value, u while none had one);
// the readings counted and the over-range records.
StatisticsRow StatisticsCells(const TrendStatistics& statistics, size_t series, const DisplayDecimals& decimals);
// The header and a line per series, fields separated by tabs, each line ended by a line feed; the
// numbers in full precision.
std::string StatisticsText(const TrendStatistics& statistics);

// Seven significant digits with "." as separator, whatever the locale.
std::string NumberText(double value);
// "Канал 7" for physical channel 6.
std::string ChannelName(int channel);

}  // namespace z210::plots
