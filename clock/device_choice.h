// Which of the listed devices the command line names.
#pragma once

#include <cstddef>
#include <string_view>

namespace z210clock {

// The command-line number as a decimal integer: leading blanks and a sign are allowed, reading
// stops at the first other character, text without digits is 0, and values beyond the int range
// are held at its ends.
int ParseDeviceNumber(std::string_view text);

// The 0-based index of the device to open among found ones (found >= 1): the first one when only
// one is attached or when number < 1, the last one when number is above the count.
size_t ChooseDeviceIndex(size_t found, int number);

}  // namespace z210clock
