// The texts of responses: numbers in NR3 form (+1.25000000E+00) and NR1 form (integers), strings
// in double quotes, channel lists "(@1,3,5:8)".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace z210::scpi {

// SCPI's overload value (an over-range reading, INFinity) and its not-a-number value (a reading
// without a signal).
inline constexpr double kOverloadValue = 9.9e37;
inline constexpr double kNotANumberValue = 9.91e37;

// Sign, one digit, ".", eight digits, "E", sign, at least two digits.
std::string Nr3(double value);
std::string Nr1(int64_t value);
// Values joined by ",".
std::string Nr3List(std::span<const double> values);
// In double quotes, each double quote inside doubled.
std::string QuotedString(std::string_view text);
// 1-based channels in the order given, consecutive ascending runs of three or more as "a:b".
std::string ChannelListText(std::span<const int> channels);

}  // namespace z210::scpi
