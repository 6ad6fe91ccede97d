#include "result_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "decimal_text.h"
#include "z210_ranges.h"

namespace z210::measure {

namespace {

constexpr std::array<const char*, 3> kTypeNames{"dc", "ac", "acdc"};
constexpr std::array<const char*, 3> kTableTypeNames{"DC", "AC", "AC+DC"};

// The table's columns: their headers and widths (in characters).
struct Column {
    const char* header;
    size_t width;
};
constexpr std::array<Column, 8> kColumns{{{"Запись", 8},
                                          {"Время, с", 10},
                                          {"Канал", 6},
                                          {"Диапазон, В", 12},
                                          {"Тип", 6},
                                          {"DC, мВ", 16},
                                          {"AC, мВ", 16},
                                          {"F, кГц", 14}}};

// The values a line shows, scaled to mV and kHz.
struct Shown {
    std::optional<double> dcMv, acMv, khz;
};

Shown ShownValues(const ResultLine& line, ComputationMethod method) {
    const ChannelValues& v = line.values;
    switch (line.parameterType) {
        case kParameterDc: return {v.dc * 1000.0, std::nullopt, std::nullopt};
        case kParameterAc:
            return {std::nullopt, v.ac * 1000.0,
                    method == ComputationMethod::Fft ? std::optional<double>(v.frequency * 0.001) : std::nullopt};
        case kParameterAcDc: return {v.dc * 1000.0, v.ac * 1000.0, std::nullopt};
        default: return {};
    }
}

// The shortest text that reads back as the same double.
std::string Exact(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string TypeName(int type, const std::array<const char*, 3>& names) {
    return type >= 0 && type < static_cast<int>(names.size()) ? names[static_cast<size_t>(type)] : "";
}

std::string RangeText(int rangeIndex) {
    return rangeIndex >= 0 && rangeIndex < static_cast<int>(kRangeVolts.size())
               ? Exact(kRangeVolts[static_cast<size_t>(rangeIndex)])
               : "";
}

uint16_t Decimals(const std::array<uint16_t, kRangeCount>& decimals, int rangeIndex) {
    return rangeIndex >= 0 && rangeIndex < static_cast<int>(kRangeCount) ? decimals[static_cast<size_t>(rangeIndex)] : 0;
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
    row.erase(row.find_last_not_of(' ') + 1);
    return row + "\n";
}

std::string Optional(const std::optional<double>& value, const std::string& none,
                     const std::function<std::string(double)>& text) {
    return value ? text(*value) : none;
}

std::string JsonNumber(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? Exact(*value) : "null";
}

}  // namespace

std::string HeaderText(OutputFormat format) {
    switch (format) {
        case OutputFormat::Table: {
            std::array<std::string, kColumns.size()> headers;
            for (size_t i = 0; i < kColumns.size(); ++i) headers[i] = kColumns[i].header;
            return TableRow(headers);
        }
        case OutputFormat::Csv: return "record,time_s,channel,range_v,type,dc_mv,ac_mv,freq_khz\n";
        case OutputFormat::Json: break;
    }
    return {};
}

std::string LineText(OutputFormat format, const ResultLine& line, ComputationMethod method,
                     const DisplayPrecision& precision) {
    const Shown shown = ShownValues(line, method);
    const std::string record = std::to_string(line.record), channel = std::to_string(line.channel + 1);
    switch (format) {
        case OutputFormat::Table: {
            const auto fixed = [&](const std::array<uint16_t, kRangeCount>& decimals) {
                return [&decimals, &line](double value) { return FormatDecimal(value, Decimals(decimals, line.rangeIndex)); };
            };
            return TableRow({record, FormatDecimal(line.seconds, 3), channel, RangeText(line.rangeIndex),
                             TypeName(line.parameterType, kTableTypeNames), Optional(shown.dcMv, "", fixed(precision.dc)),
                             Optional(shown.acMv, "", fixed(precision.ac)),
                             Optional(shown.khz, "", fixed(precision.frequency))});
        }
        case OutputFormat::Csv:
            return record + "," + FormatDecimal(line.seconds, 6) + "," + channel + "," + RangeText(line.rangeIndex) + "," +
                   TypeName(line.parameterType, kTypeNames) + "," + Optional(shown.dcMv, "", Exact) + "," +
                   Optional(shown.acMv, "", Exact) + "," + Optional(shown.khz, "", Exact) + "\n";
        case OutputFormat::Json:
            return "{\"record\":" + record + ",\"time_s\":" + FormatDecimal(line.seconds, 6) + ",\"channel\":" + channel +
                   ",\"range_v\":" + RangeText(line.rangeIndex) + ",\"type\":\"" +
                   TypeName(line.parameterType, kTypeNames) + "\",\"dc_mv\":" + JsonNumber(shown.dcMv) +
                   ",\"ac_mv\":" + JsonNumber(shown.acMv) + ",\"freq_khz\":" + JsonNumber(shown.khz) + "}\n";
    }
    return {};
}

}  // namespace z210::measure
