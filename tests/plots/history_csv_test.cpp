// The history exported as Z210_Measure's CSV log: the same header, and per record a line per
// channel as the log writer gives it.
#include <gtest/gtest.h>

#include <sstream>

#include "history_csv.h"
#include "adc/core/measurement.h"
#include "result_format.h"

namespace {

using z210::plots::ReadingStatus;

TEST(HistoryCsv, WritesTheLogsLinesForEveryRecordAndChannel) {
    z210::plots::PlotRun run;
    run.method = z210::ComputationMethod::Fft;
    run.channels = {{2, 1, z210::kParameterAc}, {9, 3, z210::kParameterAcDc}};
    z210::plots::TrendHistory history;
    history.Start(z210::plots::SeriesLayout(run));
    history.Append({0.0, {{0, 1, 1000, ReadingStatus::Ok}, {0.5, 0.25, 7, ReadingStatus::Ok}}, nullptr});
    history.Clear();
    history.Append({1.25, {{0, 0.125, 1500, ReadingStatus::Ok}, {-0.5, 0.75, 7, ReadingStatus::Ok}}, nullptr});

    std::ostringstream out;
    ASSERT_TRUE(z210::plots::WriteHistoryCsv(out, history));
    namespace m = z210::measure;
    const m::DisplayPrecision precision{};
    const std::string expected =
        m::HeaderText(m::OutputFormat::Csv) +
        m::LineText(m::OutputFormat::Csv, {2, 1.25, 2, 1, z210::kParameterAc, {0, 0.125, 1500}}, run.method, precision) +
        m::LineText(m::OutputFormat::Csv, {2, 1.25, 9, 3, z210::kParameterAcDc, {-0.5, 0.75, 0}}, run.method,
                    precision);
    EXPECT_EQ(out.str(), expected);
    EXPECT_NE(out.str().find(",ac,"), std::string::npos) << "the log's own type names";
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
