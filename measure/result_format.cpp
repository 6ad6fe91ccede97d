/*
 * Formats a record's readings as output text in one of three formats. The table right-aligns each
 * field in a fixed column, measuring width in UTF-8 characters so the Cyrillic headers line up,
 * and shows values at the decimals set per range. JSON gives one object per reading with
 * full-precision numbers and null for missing values. CSV is left to the record log's CsvHeader
 * and CsvLines. HeaderText gives the line before the records and RecordText the lines of one
 * record.
 */
#include "result_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "decimal_text.h"
#include "z210_ranges.h"

namespace z210::measure {

namespace {

// Indexed by the reading's parameterType; a type outside 0..2 prints as an empty field.
constexpr std::array<const char*, 3> kTableTypeNames{"DC", "AC", "AC+DC"};

// The table's columns: their headers and widths (in characters).
struct Column {
    const char* header;
    size_t width;
};
// Widths are minimums: a longer field is not cut and pushes the rest of its row right.
constexpr std::array<Column, 9> kColumns{{{"Запись", 8},
                                          {"Время, с", 10},
                                          {"Канал", 6},
                                          {"Диапазон, В", 12},
                                          {"Тип", 6},
                                          {"DC ± 2u, мВ", 24},
                                          {"AC ± 2u, мВ", 24},
                                          {"F ± 2u, кГц", 22},
                                          {"Состояние", 12}}};

std::string TableStatus(ReadingStatus status) {
    switch (status) {
        // Ok gives an empty field, which TableRow trims away as it is the last column.
        case ReadingStatus::Ok: return "";
        case ReadingStatus::OverRange: return "перегрузка";
        case ReadingStatus::NoSignal: return "нет сигнала";
        case ReadingStatus::FewCycles: return "мало периодов";
        case ReadingStatus::BandEdge: return "край полосы";
        case ReadingStatus::NoConvergence: return "нет сходимости";
        case ReadingStatus::ResidualNotWhite: break;
    }
    // Reached for ResidualNotWhite and for any value outside the listed cases.
    return "остаток не шум";
}

// The range's index 0..5, or nothing for a voltage that is no range.
std::optional<size_t> RangeIndex(double volts) {
    // Doubles are compared exactly, so rangeVolts must equal an entry of kRangeVolts; the index
    // selects the decimals per range.
    const auto found = std::find(kRangeVolts.begin(), kRangeVolts.end(), volts);
    if (found == kRangeVolts.end()) return std::nullopt;
    return static_cast<size_t>(found - kRangeVolts.begin());
}

// Characters of UTF-8 text: bytes that do not continue a character.
size_t Characters(const std::string& text) {
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// The fields right-aligned in the table's columns, two blanks apart, without blanks at the end.
std::string TableRow(const std::array<std::string, kColumns.size()>& fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) {
        const size_t length = Characters(fields[i]);
        if (i > 0) row += "  ";
        if (length < kColumns[i].width) row.append(kColumns[i].width - length, ' ');
        row += fields[i];
    }
    // Trailing empty fields leave only blanks at the end; if the row is all blanks, npos + 1 wraps
    // to 0 and the whole row is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    return row + "\n";
}

std::string TableLine(const RecordStamp& stamp, const Reading& r, const DisplayPrecision& precision) {
    const std::optional<size_t> range = RangeIndex(r.rangeVolts);
    // A value at the display's decimals, and "± 2u" at the same decimals when it has an uncertainty.
    const auto fixed = [&range](const std::optional<double>& value, const std::optional<double>& u, double scale,
                                const std::array<uint16_t, kRangeCount>& decimals) {
        if (!value) return std::string();
        // A reading whose range is not in the list shows its values with no decimals.
        const int places = range ? decimals[*range] : 0;
        std::string text = FormatDecimal(*value * scale, places);
        // The uncertainty is doubled and scaled like the value: 0.0125 V with u 0.0002 V at 2
        // places gives "12.50 ± 0.40".
        if (u) text += " ± " + FormatDecimal(2 * *u * scale, places);
        return text;
    };
    const std::string type = r.parameterType >= 0 && r.parameterType < static_cast<int>(kTableTypeNames.size())
                                 ? kTableTypeNames[static_cast<size_t>(r.parameterType)]
                                 : "";
    // Volts are scaled by 1000 to mV and hertz by 0.001 to kHz, matching the column headers.
    return TableRow({std::to_string(stamp.record), FormatDecimal(stamp.seconds, 3), std::to_string(r.channel),
                     ExactDecimal(r.rangeVolts), type, fixed(r.dcVolts, r.dcU, 1000.0, precision.dc),
                     fixed(r.acVolts, r.acU, 1000.0, precision.ac),
                     fixed(r.frequencyHz, r.frequencyU, 0.001, precision.frequency),
                     TableStatus(r.status)});
}

std::string JsonNumber(const std::optional<double>& value, double scale) {
    // A missing or non-finite value becomes null, since JSON has no NaN or infinity.
    return value && std::isfinite(*value * scale) ? ExactDecimal(*value * scale) : "null";
}

std::string JsonText(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Quotes and backslashes are escaped so the serial stays one JSON string.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string JsonLine(const RecordStamp& stamp, const Reading& r) {
    // The time keeps 6 decimals here against 3 in the table, and run is null when the stamp has no
    // run start.
    return "{\"record\":" + std::to_string(stamp.record) + ",\"time_s\":" + FormatDecimal(stamp.seconds, 6) +
           ",\"channel\":" + std::to_string(r.channel) + ",\"range_v\":" + ExactDecimal(r.rangeVolts) +
           ",\"type\":\"" + TypeName(r.parameterType) + "\",\"dc_mv\":" + JsonNumber(r.dcVolts, 1000.0) +
           ",\"ac_mv\":" + JsonNumber(r.acVolts, 1000.0) + ",\"freq_khz\":" + JsonNumber(r.frequencyHz, 0.001) +
           ",\"status\":\"" + std::string(StatusName(r.status)) + "\",\"utc\":\"" +
           UtcText(stamp.utc) + "\",\"serial\":" + JsonText(stamp.serial) +
           ",\"frame_khz\":" + JsonNumber(stamp.frameHz, 0.001) + ",\"n\":" + std::to_string(stamp.samples) +
           ",\"dc_u_mv\":" + JsonNumber(r.dcU, 1000.0) + ",\"ac_u_mv\":" + JsonNumber(r.acU, 1000.0) +
           ",\"freq_u_khz\":" + JsonNumber(r.frequencyU, 0.001) +
           ",\"run\":" + (stamp.runStart ? "\"" + RunText(stamp) + "\"" : std::string("null")) + "}\n";
}

}  // namespace

std::string HeaderText(OutputFormat format) {
    switch (format) {
        case OutputFormat::Table: {
            std::array<std::string, kColumns.size()> headers;
            for (size_t i = 0; i < kColumns.size(); ++i) headers[i] = kColumns[i].header;
            return TableRow(headers);
        }
        case OutputFormat::Csv: return CsvHeader();
        case OutputFormat::Json: break;
    }
    // JSON lines have no header, so the caller gets an empty text, which RecordWriter skips
    // writing.
    return {};
}

std::string RecordText(OutputFormat format, const RecordStamp& stamp, std::span<const Reading> readings,
                       const DisplayPrecision& precision) {
    // CSV lines come from CsvLines for all readings at once; the other two formats build one line
    // per reading.
    if (format == OutputFormat::Csv) return CsvLines(stamp, readings);
    std::string text;
    for (const Reading& reading : readings)
        text += format == OutputFormat::Table ? TableLine(stamp, reading, precision) : JsonLine(stamp, reading);
    return text;
}

}  // namespace z210::measure
