/*
 * Formats the response texts: NR3 and NR1 numbers, comma-joined NR3 lists, double-quoted strings
 * and channel lists.
 */
#include "scpi/parser/response_text.h"

#include <cstdio>

namespace z210::scpi {

std::string Nr3(double value) {
    char text[32];
    // Example: 1.25 gives "+1.25000000E+00". The longest finite result, with a three-digit
    // exponent, fits in 32 bytes.
    std::snprintf(text, sizeof text, "%+.8E", value);
    return text;
}

std::string Nr1(int64_t value) { return std::to_string(value); }

std::string Nr3List(std::span<const double> values) {
    std::string text;
    for (const double value : values) {
        if (!text.empty()) text += ',';
        text += Nr3(value);
    }
    return text;
}

std::string QuotedString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Each double quote is written twice: a"b gives "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string ChannelListText(std::span<const int> channels) {
    std::string text = "(@";
    for (size_t i = 0; i < channels.size();) {
        size_t end = i + 1;
        while (end < channels.size() && channels[end] == channels[end - 1] + 1) ++end;
        // "(@" is two bytes long, so a comma goes before every entry except the first. An empty
        // span gives "(@)".
        if (text.size() > 2) text += ',';
        // Example: {1,3,5,6,7,8} gives "(@1,3,5:8)". A run of two such as {1,2} is written one
        // channel at a time, as "1,2".
        if (end - i >= 3) {
            text += std::to_string(channels[i]) + ":" + std::to_string(channels[end - 1]);
            i = end;
        } else {
            text += std::to_string(channels[i]);
            ++i;
        }
    }
    return text + ")";
}

}  // namespace z210::scpi
