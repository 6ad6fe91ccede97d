// The history written as the CSV log of Z210_Measure: its header, then for every record kept one
// line per channel, through the same line writer.
#pragma once

#include <ostream>

#include "trend_history.h"

namespace z210::plots {

// False when the stream failed.
bool WriteHistoryCsv(std::ostream& out, const TrendHistory& history);

}  // namespace z210::plots
