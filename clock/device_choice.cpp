/*
 * Turns the command-line text into a device number, then that number into an index among the
 * listed devices. ParseDeviceNumber's result feeds ChooseDeviceIndex, which clamps any value into
 * range.
 */
#include "device_choice.h"

#include <charconv>
#include <climits>

namespace z210clock {

int ParseDeviceNumber(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos) return 0;
    text.remove_prefix(start);
    const bool negative = text.front() == '-';
    if (text.front() == '+' || negative) text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
    unsigned long long magnitude = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Any magnitude above INT_MAX is held at the end of its sign, including one too long for
    // from_chars: "-99999999999" gives INT_MIN, "3000000000" gives INT_MAX.
    if (parsed.ec == std::errc::result_out_of_range || magnitude > static_cast<unsigned long long>(INT_MAX))
        return negative ? INT_MIN : INT_MAX;
    const int value = static_cast<int>(magnitude);
    return negative ? -value : value;
}

size_t ChooseDeviceIndex(size_t found, int number) {
    if (found <= 1 || number < 1) return 0;
    // Example: with found 3, number 7 gives index 2 and number 2 gives index 1.
    if (static_cast<size_t>(number) > found) return found - 1;
    return static_cast<size_t>(number) - 1;
}

}  // namespace z210clock
