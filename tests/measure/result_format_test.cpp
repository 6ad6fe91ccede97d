// The record lines: which values each type shows, the window's decimals per range in the table,
// and full precision in CSV and JSON.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "decimal_text.h"
#include "result_format.h"

namespace z210test {
namespace {

using z210::ComputationMethod;
using z210::measure::OutputFormat;
using z210::measure::ResultLine;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Decimals per range 10, 5, 2, 1, 0.5, 0.2 V.
const z210::measure::DisplayPrecision kPrecision{{2, 2, 3, 3, 4, 4}, {1, 1, 2, 2, 3, 3}, {5, 5, 5, 5, 0, 0}};

TEST(ResultFormat, TheTableShowsTheTypesValuesWithTheWindowsDecimalsOfTheRange) {
    const struct {
        ResultLine line;
        ComputationMethod method;
        std::vector<std::string> words;
    } rows[] = {
        {{1, 0.5, 0, 0, z210::kParameterDc, {1.234567, 0.5, 100}}, ComputationMethod::Fft,
         {"1", "0.500", "1", "10", "DC", "1234.57"}},
        {{2, 1.25, 3, 3, z210::kParameterAc, {1.0, 0.35355339, 1234.5678}}, ComputationMethod::Fft,
         {"2", "1.250", "4", "1", "AC", "353.55", "1.23457"}},
        {{2, 1.25, 3, 3, z210::kParameterAc, {1.0, 0.35355339, 1234.5678}}, ComputationMethod::Sum,
         {"2", "1.250", "4", "1", "AC", "353.55"}},
        {{3, 2.0, 31, 5, z210::kParameterAcDc, {-0.0123456, 0.0707107, 50}}, ComputationMethod::Fft,
         {"3", "2.000", "32", "0.2", "AC+DC", "-12.3456", "70.711"}},
        {{4, 3.0, 7, 4, z210::kParameterAc, {0, 0.1, 777.7}}, ComputationMethod::Fft,
         {"4", "3.000", "8", "0.5", "AC", "100.000", "1"}},
    };
    EXPECT_EQ(Words(z210::measure::HeaderText(OutputFormat::Table)),
              (std::vector<std::string>{"Запись", "Время,", "с", "Канал", "Диапазон,", "В", "Тип", "DC,", "мВ", "AC,",
                                        "мВ", "F,", "кГц"}));
    for (const auto& row : rows) {
        const std::string text = z210::measure::LineText(OutputFormat::Table, row.line, row.method, kPrecision);
        EXPECT_EQ(Words(text), row.words) << text;
        EXPECT_EQ(text.back(), '\n');
        EXPECT_NE(text[text.size() - 2], ' ') << "no blanks at the end";
    }
}

TEST(ResultFormat, CsvAndJsonGiveEveryValueToFullPrecision) {
    const ResultLine ac{7, 12.3456789, 2, 1, z210::kParameterAc, {0.0, 1.0 / 3.0, 1234.567891234}};
    const std::string csv = z210::measure::LineText(OutputFormat::Csv, ac, ComputationMethod::Fft, kPrecision);
    EXPECT_EQ(csv.substr(0, csv.find(",,")), "7,12.345679,3,5,ac");
    std::istringstream fields(csv.substr(csv.find(",,") + 2));
    std::string acText, khzText;
    std::getline(fields, acText, ',');
    std::getline(fields, khzText, '\n');
    EXPECT_EQ(z210::ParseDecimal<double>(acText), 1.0 / 3.0 * 1000.0);
    EXPECT_EQ(z210::ParseDecimal<double>(khzText), 1234.567891234 * 0.001);

    const ResultLine dc{8, 0.25, 0, 5, z210::kParameterDc, {-0.0625, 0.5, 60}};
    EXPECT_EQ(z210::measure::LineText(OutputFormat::Csv, dc, ComputationMethod::Sum, kPrecision),
              "8,0.250000,1,0.2,dc,-62.5,,\n");
    EXPECT_EQ(z210::measure::LineText(OutputFormat::Json, dc, ComputationMethod::Sum, kPrecision),
              "{\"record\":8,\"time_s\":0.250000,\"channel\":1,\"range_v\":0.2,\"type\":\"dc\",\"dc_mv\":-62.5,"
              "\"ac_mv\":null,\"freq_khz\":null}\n");
    EXPECT_EQ(z210::measure::HeaderText(OutputFormat::Json), "");
}

}  // namespace
}  // namespace z210test
