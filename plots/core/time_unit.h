// The unit of a trend's time axis as its span grows: seconds up to two minutes, minutes up to two
// hours, hours beyond.
#pragma once

#include <string_view>

namespace z210::plots {

struct TimeUnit {
    std::string_view name;  // "с", "мин", "ч"
    double seconds;         // seconds per unit
};

TimeUnit ChooseTimeUnit(double spanSeconds);

}  // namespace z210::plots
