// The record lines: which values each type shows and the status of each reading, the window's
// decimals per range in the table, full precision and the log's columns in CSV and JSON.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "decimal_text.h"
#include "instrument/reading.h"
#include "result_format.h"

namespace z210test {
namespace {

using z210::measure::OutputFormat;
using z210::Reading;
using MeasuredChannel = z210::ChannelReading;
using z210::ReadingOf;
using z210::ReadingStatus;
using z210::RecordStamp;

// Splits on any whitespace, so table lines compare word by word whatever the column padding; a
// two-word status gives two entries.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Decimals per range 10, 5, 2, 1, 0.5, 0.2 V.
const z210::DisplayPrecision kPrecision{{2, 2, 3, 3, 4, 4}, {1, 1, 2, 2, 3, 3}, {5, 5, 5, 5, 0, 0}};

// 2024-06-01T12:34:56.789Z
const auto kUtc = std::chrono::sys_days{std::chrono::year{2024} / 6 / 1} + std::chrono::hours{12} +
                  std::chrono::minutes{34} + std::chrono::seconds{56} + std::chrono::milliseconds{789};

// Record number and seconds vary; the utc, the serial, the 50000 Hz frame (written as 50 in
// frame_khz) and 32768 samples are shared by every test line.
RecordStamp Stamp(uint64_t record, double seconds) { return {record, seconds, kUtc, "21040517", 50000.0, 32768}; }

// What the record measured: values 1.5 V DC, 0.25 V AC at 1 kHz with uncertainties 1 mV, 2 mV and
// 0.5 Hz, in the domain given.
MeasuredChannel Measured(z210::ReadingDomain domain = z210::ReadingDomain::Valid, bool dcAffected = false,
                         bool overRange = false) {
    // Assigning through the ChannelValues reference sets only the base part and leaves the derived
    // fields default-constructed; overRange is then set on its own.
    MeasuredChannel measured;
    static_cast<z210::ChannelValues&>(measured) = {1.5, 0.25, 1000.0, 0.001, 0.002, 0.5, domain, dcAffected};
    measured.overRange = overRange;
    return measured;
}

TEST(ResultFormat, AReadingShowsTheValuesOfItsTypeItsStatusAndTheUncertaintiesItStandsBy) {
    using Domain = z210::ReadingDomain;
    // Default values with noSignal set; the empty-band rows expect no values at all from it.
    MeasuredChannel emptyBand;
    emptyBand.noSignal = true;
    MeasuredChannel emptyBandOverRange = emptyBand;
    emptyBandOverRange.overRange = true;
    const std::optional<double> none;
    // Type 0 is DC, 1 AC and 2 AC+DC. spectrum says whether the spectrum method ran, and a
    // frequency is given only then (compare the two AC rows).
    const struct {
        const char* what;
        int type;
        bool spectrum;
        MeasuredChannel measured;
        std::optional<double> dc, ac, hz, dcU, acU, hzU;
        ReadingStatus status;
    } rows[] = {
        {"DC", 0, true, Measured(), 1.5, none, none, 0.001, none, none, ReadingStatus::Ok},
        {"AC by the spectrum method", 1, true, Measured(), none, 0.25, 1000.0, none, 0.002, 0.5, ReadingStatus::Ok},
        {"AC by sums", 1, false, Measured(), none, 0.25, none, none, 0.002, none, ReadingStatus::Ok},
        {"AC+DC", 2, true, Measured(), 1.5, 0.25, none, 0.001, 0.002, none, ReadingStatus::Ok},
        {"over-range: the values stay, no u", 0, true, Measured(Domain::Valid, false, true), 1.5, none, none, none,
         none, none, ReadingStatus::OverRange},
        {"an empty band: no values", 1, true, emptyBand, none, none, none, none, none, none, ReadingStatus::NoSignal},
        {"over-range and an empty band", 2, true, emptyBandOverRange, none, none, none, none, none, none,
         ReadingStatus::OverRange},
        {"no tone: no AC value, no frequency", 1, true, Measured(Domain::NoTone), none, none, none, none, none, none,
         ReadingStatus::NoSignal},
        {"no tone: the DC value stays with its u", 2, true, Measured(Domain::NoTone), 1.5, none, none, 0.001, none,
         none, ReadingStatus::NoSignal},
        {"few cycles in the DC bins: values without u", 2, true, Measured(Domain::FewCycles, true), 1.5, 0.25, none,
         none, none, none, ReadingStatus::FewCycles},
        {"band edge: the DC keeps its u", 2, true, Measured(Domain::BandEdge), 1.5, 0.25, none, 0.001, none, none,
         ReadingStatus::BandEdge},
        {"the fit's fallback keeps the spectrum's u", 1, true, Measured(Domain::FitResidual), none, 0.25, 1000.0, none,
         0.002, 0.5, ReadingStatus::ResidualNotWhite},
        {"the fit did not settle", 1, true, Measured(Domain::FitNoConvergence), none, 0.25, 1000.0, none, 0.002, 0.5,
         ReadingStatus::NoConvergence},
    };
    for (const auto& row : rows) {
        // Channel 7 on the 2 V range; the checks below must see both passed through unchanged.
        const Reading reading = ReadingOf(7, 2.0, row.type, row.spectrum, row.measured);
        EXPECT_EQ(reading.channel, 7);
        EXPECT_EQ(reading.rangeVolts, 2.0);
        EXPECT_EQ(reading.dcVolts, row.dc) << row.what;
        EXPECT_EQ(reading.acVolts, row.ac) << row.what;
        EXPECT_EQ(reading.frequencyHz, row.hz) << row.what;
        EXPECT_EQ(reading.dcU, row.dcU) << row.what;
        EXPECT_EQ(reading.acU, row.acU) << row.what;
        EXPECT_EQ(reading.frequencyU, row.hzU) << row.what;
        EXPECT_EQ(reading.status, row.status) << row.what;
    }
}

TEST(ResultFormat, TheTableShowsTheValuesWithTheWindowsDecimalsOfTheRangeAndTheStatusInWords) {
    // Each Reading is channel, range, type, DC, AC, frequency, status and, optionally, the u of
    // DC, AC and frequency. Decimals come from kPrecision by range: 1.234567 V on 10 V shows
    // 1234.57 mV, and 777.7 Hz on 0.5 V gets 0 frequency decimals, so 0.7777 kHz shows as 1.
    // Uncertainties print as 2u: an acU of 0.00001234 V gives 0.02 mV and 0.01 Hz gives 0.00002
    // kHz.
    const struct {
        Reading reading;
        std::vector<std::string> words;
    } rows[] = {
        {{1, 10, 0, 1.234567, {}, {}, ReadingStatus::Ok}, {"3", "0.500", "1", "10", "DC", "1234.57"}},
        {{4, 1, 1, {}, 0.35355339, 1234.5678, ReadingStatus::Ok}, {"3", "0.500", "4", "1", "AC", "353.55", "1.23457"}},
        {{32, 0.2, 2, -0.0123456, 0.0707107, {}, ReadingStatus::Ok},
         {"3", "0.500", "32", "0.2", "AC+DC", "-12.3456", "70.711"}},
        {{8, 0.5, 1, {}, 0.1, 777.7, ReadingStatus::Ok}, {"3", "0.500", "8", "0.5", "AC", "100.000", "1"}},
        {{2, 10, 0, 10.0, {}, {}, ReadingStatus::OverRange}, {"3", "0.500", "2", "10", "DC", "10000.00", "перегрузка"}},
        {{1, 10, 1, {}, {}, {}, ReadingStatus::NoSignal}, {"3", "0.500", "1", "10", "AC", "нет", "сигнала"}},
        {{5, 2, 2, 0.5, 0.25, {}, ReadingStatus::FewCycles},
         {"3", "0.500", "5", "2", "AC+DC", "500.000", "250.00", "мало", "периодов"}},
        {{6, 1, 1, {}, 0.25, 1234.5, ReadingStatus::Ok, 0.0, 0.00001234, 0.01},
         {"3", "0.500", "6", "1", "AC", "250.00", "±", "0.02", "1.23450", "±", "0.00002"}},
    };
    // The header split into words; its last column is the status, which an ok reading leaves
    // blank.
    EXPECT_EQ(Words(z210::measure::HeaderText(OutputFormat::Table)),
              (std::vector<std::string>{"Запись", "Время,", "с", "Канал", "Диапазон,", "В", "Тип", "DC", "±", "2u,", "мВ",
                                        "AC", "±", "2u,", "мВ", "F", "±", "2u,", "кГц", "Состояние"}));
    for (const auto& row : rows) {
        const Reading readings[] = {row.reading};
        // Each row is one reading of record 3 at 0.5 s, hence the leading 3 and 0.500 in every
        // expected list.
        const std::string text = z210::measure::RecordText(OutputFormat::Table, Stamp(3, 0.5), readings, kPrecision);
        EXPECT_EQ(Words(text), row.words) << text;
        EXPECT_EQ(text.back(), '\n');
        // The character before the final newline must not be a blank, so an empty status column
        // leaves no trailing padding.
        EXPECT_NE(text[text.size() - 2], ' ') << "no blanks at the end";
    }
}

TEST(ResultFormat, CsvAndJsonGiveEveryValueToFullPrecisionWithTheLogsColumns) {
    // CSV values: 1/3 V AC is 333.33... mV at full precision and 1234.567891234 Hz is
    // 1.234567891234 kHz. acU 0.0015 V becomes 1.5 mV and a frequency u of 0.25 Hz becomes 0.00025
    // kHz, both written as u, not the table's 2u. A dcU of 0.0005 V becomes 0.5 mV.
    const Reading readings[] = {{3, 5, 1, {}, 1.0 / 3.0, 1234.567891234, ReadingStatus::Ok, {}, 0.0015, 0.25},
                                   {1, 0.2, 0, -0.0625, {}, {}, ReadingStatus::OverRange},
                                   {2, 10, 2, 0.125, {}, {}, ReadingStatus::NoSignal, 0.0005}};
    RecordStamp stamp = Stamp(7, 12.3456789);
    // The run started 12.346 s before the record: 12:34:56.789 minus 12.346 s is 12:34:44.443, the
    // run column.
    stamp.runStart = kUtc - std::chrono::milliseconds{12346};
    EXPECT_EQ(z210::measure::HeaderText(OutputFormat::Csv),
              "record,time_s,channel,range_v,type,dc_mv,ac_mv,freq_khz,status,utc,serial,frame_khz,n,dc_u_mv,ac_u_mv,"
              "freq_u_khz,run\n");
    // 12.3456789 s rounds to 12.345679 (six decimals), empty values leave empty fields, and the
    // type words are dc, ac and acdc.
    EXPECT_EQ(z210::measure::RecordText(OutputFormat::Csv, stamp, readings, kPrecision),
              "7,12.345679,3,5,ac,," + z210::ExactDecimal(1.0 / 3.0 * 1000.0) + "," + z210::ExactDecimal(1234.567891234 * 0.001) +
                  ",ok,2024-06-01T12:34:56.789Z,21040517,50,32768,,1.5,0.00025,2024-06-01T12:34:44.443Z\n"
                  "7,12.345679,1,0.2,dc,-62.5,,,overload,2024-06-01T12:34:56.789Z,21040517,50,32768,,,,"
                  "2024-06-01T12:34:44.443Z\n"
                  "7,12.345679,2,10,acdc,125,,,no-signal,2024-06-01T12:34:56.789Z,21040517,50,32768,0.5,,,"
                  "2024-06-01T12:34:44.443Z\n");
    // A record whose run is not known leaves the run column empty.
    EXPECT_TRUE(z210::measure::RecordText(OutputFormat::Csv, Stamp(7, 12.3456789), std::span(readings, 1), kPrecision)
                    .ends_with(",0.00025,\n"));
    // JSON has no header line; each reading is one object on its own line, with null for every
    // empty value.
    EXPECT_EQ(z210::measure::HeaderText(OutputFormat::Json), "");
    const Reading dc[] = {readings[1]};
    EXPECT_EQ(z210::measure::RecordText(OutputFormat::Json, stamp, dc, kPrecision),
              "{\"record\":7,\"time_s\":12.345679,\"channel\":1,\"range_v\":0.2,\"type\":\"dc\",\"dc_mv\":-62.5,"
              "\"ac_mv\":null,\"freq_khz\":null,\"status\":\"overload\",\"utc\":\"2024-06-01T12:34:56.789Z\","
              "\"serial\":\"21040517\",\"frame_khz\":50,\"n\":32768,\"dc_u_mv\":null,\"ac_u_mv\":null,"
              "\"freq_u_khz\":null,\"run\":\"2024-06-01T12:34:44.443Z\"}\n");
    // Without runStart the run key is null.
    EXPECT_TRUE(
        z210::measure::RecordText(OutputFormat::Json, Stamp(7, 12.3456789), dc, kPrecision).ends_with(",\"run\":null}\n"));
}

}  // namespace
}  // namespace z210test
