/*
 * Renders stored readings as response text. ReadingText writes one reading's NR3 value followed by
 * the enabled tags, always in the order uncertainty, channel, time. ReadingsText joins the results
 * with commas.
 */
#include "scpi/commands/reading_format.h"

#include "instrument/log/csv_log.h"
#include "scpi/parser/response_text.h"

namespace z210::scpi {

std::string ReadingText(const StoredReading& reading, const ReadingFormat& format) {
    std::string text = Nr3(reading.value);
    if (format.uncertainty) text += "," + Nr3(reading.uncertainty);
    if (format.channel) text += "," + Nr1(reading.channel);
    if (format.time) text += "," + QuotedString(UtcText(reading.utc));
    return text;
}

std::string ReadingsText(std::span<const StoredReading> readings, const ReadingFormat& format) {
    std::string text;
    for (const StoredReading& reading : readings) {
        // Puts a comma before every reading except the first; an empty span gives an empty string.
        if (!text.empty()) text += ',';
        text += ReadingText(reading, format);
    }
    return text;
}

}  // namespace z210::scpi
