/*
 * Formats a record log as CSV text. CsvHeader names the columns, and CsvLines writes one line per
 * reading, using TypeName, StatusName, UtcText and RunText for the named fields. Volts are scaled
 * to millivolts and hertz to kilohertz on output, and an absent optional becomes an empty field.
 */
#include "instrument/log/csv_log.h"

#include <array>
#include <cstdio>

#include "decimal_text.h"

namespace z210 {

namespace {

// scale converts units, e.g. 0.5 V with scale 1000 gives the text of 500.
std::string Optional(const std::optional<double>& value, double scale) {
    return value ? ExactDecimal(*value * scale) : std::string();
}

// A text field as CSV keeps it: quoted when it holds a separator, a quote or a line break.
std::string TextField(const std::string& text) {
    // Only a field holding a comma, a quote, CR or LF is quoted, and each quote inside is doubled:
    // a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string CsvHeader() {
    return "record,time_s,channel,range_v,type,dc_mv,ac_mv,freq_khz,status,utc,serial,frame_khz,n,dc_u_mv,ac_u_mv,"
           "freq_u_khz,run\n";
}

std::string RunText(const RecordStamp& stamp) { return stamp.runStart ? UtcText(*stamp.runStart) : std::string(); }

std::string CsvLines(const RecordStamp& stamp, std::span<const Reading> readings) {
    // What every line of the record repeats, before and after the channel's fields.
    const std::string record = std::to_string(stamp.record) + "," + FormatDecimal(stamp.seconds, 6) + ",";
    // The serial is the only free text on the line, so only it goes through TextField. frameHz /
    // 1000 gives kilohertz.
    const std::string tail = "," + UtcText(stamp.utc) + "," + TextField(stamp.serial) + "," +
                             ExactDecimal(stamp.frameHz / 1000.0) + "," + std::to_string(stamp.samples) + ",";
    const std::string run = "," + RunText(stamp) + "\n";
    std::string lines;
    // The field order must match CsvHeader: the status, then the tail (utc to n, ending in a
    // comma), the three uncertainties, then the run column. No readings give an empty string.
    for (const Reading& r : readings)
        lines += record + std::to_string(r.channel) + "," + ExactDecimal(r.rangeVolts) + "," + TypeName(r.parameterType) +
                 "," + Optional(r.dcVolts, 1000.0) + "," + Optional(r.acVolts, 1000.0) + "," +
                 Optional(r.frequencyHz, 0.001) + "," + std::string(StatusName(r.status)) + tail +
                 Optional(r.dcU, 1000.0) + "," + Optional(r.acU, 1000.0) + "," + Optional(r.frequencyU, 0.001) + run;
    return lines;
}

std::string TypeName(int parameterType) {
    // Example: 2 gives "acdc"; 3 or -1 give an empty string.
    constexpr std::array<const char*, 3> kNames{"dc", "ac", "acdc"};
    return parameterType >= 0 && parameterType < static_cast<int>(kNames.size())
               ? kNames[static_cast<size_t>(parameterType)]
               : "";
}

std::string UtcText(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // floor truncates to the millisecond instead of rounding. floor<days> also gives the start of
    // the day for times before the epoch, so the time of day stays non-negative.
    const auto ms = floor<milliseconds>(time);
    const auto day = floor<days>(ms);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{ms - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

}  // namespace z210
