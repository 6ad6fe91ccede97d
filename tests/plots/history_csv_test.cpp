// The history exported as the CSV record log: the same header, and per record a line per channel
// as the log writer gives it, with the run's serial, rate and record length and each record's
// clock time and statuses.
#include <gtest/gtest.h>

#include <sstream>

#include "adc/core/measurement.h"
#include "csv_log.h"
#include "history_csv.h"

namespace {

using z210::plots::ReadingStatus;
namespace log = z210::reading_log;

TEST(HistoryCsv, WritesTheLogsLinesForEveryRecordAndChannel) {
    z210::plots::PlotRun run;
    run.method = z210::ComputationMethod::Fft;
    run.channels = {{2, 1, z210::kParameterAc}, {9, 3, z210::kParameterAcDc}, {4, 5, z210::kParameterDc}};
    run.serial = "SIM0001";
    run.frameHz = 62500.0;
    run.samples = 4096;
    z210::plots::TrendHistory history;
    history.Start(z210::plots::SeriesLayout(run));
    const auto utc = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'765'000'000'123));
    history.Append({0.0, {{0, 1, 1000, ReadingStatus::Ok}, {0.5, 0.25, 7, ReadingStatus::Ok}, {}}, nullptr, utc});
    history.Clear();
    history.Append({1.25,
                    {{0, 0.125, 1500, ReadingStatus::Ok}, {-0.5, 0.75, 7, ReadingStatus::OverRange},
                     {0, 0, 0, ReadingStatus::NoSignal}},
                    nullptr, utc + std::chrono::seconds(1)});

    std::ostringstream out;
    ASSERT_TRUE(z210::plots::WriteHistoryCsv(out, history));
    const log::RecordStamp stamp{2, 1.25, utc + std::chrono::seconds(1), "SIM0001", 62500.0, 4096};
    const log::LogReading readings[] = {
        {3, 5.0, z210::kParameterAc, std::nullopt, 0.125, 1500.0, log::ReadingStatus::Ok},
        {10, 1.0, z210::kParameterAcDc, -0.5, 0.75, std::nullopt, log::ReadingStatus::Overload},
        {5, 0.2, z210::kParameterDc, std::nullopt, std::nullopt, std::nullopt, log::ReadingStatus::NoSignal},
    };
    EXPECT_EQ(out.str(), log::CsvHeader() + log::CsvLines(stamp, readings));
    EXPECT_NE(out.str().find(",overload,2025-12-06T05:46:41.123Z,SIM0001,"), std::string::npos) << out.str();
}

TEST(HistoryCsv, ReportsAFailedStream) {
    z210::plots::TrendHistory history;
    z210::plots::PlotRun run;
    run.channels = {{0, 0, z210::kParameterDc}};
    history.Start(z210::plots::SeriesLayout(run));
    history.Append({0.0, {{1, 0, 0, ReadingStatus::Ok}}, nullptr});
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(z210::plots::WriteHistoryCsv(out, history));
}

}  // namespace
