// The history exported as the CSV record log: the same header, and per record a line per channel
// as the log writer gives it, with the run's serial, rate, record length and start and each
// record's clock time and statuses.
#include <gtest/gtest.h>

#include <sstream>

#include "adc/core/measurement.h"
#include "history_csv.h"
#include "instrument/log/csv_log.h"

namespace {

using z210::Reading;
using z210::ReadingStatus;

// Builds a run of three channels and appends a record. It then clears the history and appends a
// second record whose readings come in another order. Only the second record is expected in the
// CSV.
TEST(HistoryCsv, WritesTheLogsLinesForEveryRecordAndChannel) {
    z210::RunDescription run;
    run.method = z210::ComputationMethod::Fft;
    run.channels = {{2, 1, z210::kParameterAc}, {9, 3, z210::kParameterAcDc}, {4, 5, z210::kParameterDc}};
    run.serial = "SIM0001";
    run.frameHz = 62500.0;
    run.samples = 4096;
    const auto utc = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'765'000'000'123));
    run.start = utc - std::chrono::milliseconds(1500);
    z210::plots::TrendHistory history;
    history.Start(z210::plots::SeriesLayout(run));
    z210::Record record;
    record.stamp.utc = utc;
    record.readings = {{3, 5.0, z210::kParameterAc, std::nullopt, 1.0, 1000.0, ReadingStatus::Ok},
                       {10, 1.0, z210::kParameterAcDc, 0.5, 0.25, std::nullopt, ReadingStatus::Ok}};
    history.Append(record);
    history.Clear();
    record.stamp.seconds = 1.25;
    record.stamp.utc = utc + std::chrono::seconds(1);
    record.readings = {{3, 5.0, z210::kParameterAc, std::nullopt, 0.125, 1500.0, ReadingStatus::Ok},
                       {5, 0.2, z210::kParameterDc, 0.0, std::nullopt, std::nullopt, ReadingStatus::NoSignal},
                       {10, 1.0, z210::kParameterAcDc, -0.5, 0.75, std::nullopt, ReadingStatus::OverRange}};
    history.Append(record);

    std::ostringstream out;
    ASSERT_TRUE(z210::plots::WriteHistoryCsv(out, history));
    const z210::RecordStamp stamp{2, 1.25, utc + std::chrono::seconds(1), "SIM0001", 62500.0, 4096, run.start};
    // Readings are expected in the run's channel order: channels 2, 9 and 4, counted from zero,
    // appear as 3, 10 and 5. The order the record listed them in does not count.
    const Reading readings[] = {
        {3, 5.0, z210::kParameterAc, std::nullopt, 0.125, 1500.0, ReadingStatus::Ok},
        {10, 1.0, z210::kParameterAcDc, -0.5, 0.75, std::nullopt, ReadingStatus::OverRange},
        {5, 0.2, z210::kParameterDc, 0.0, std::nullopt, std::nullopt, ReadingStatus::NoSignal},
    };
    EXPECT_EQ(out.str(), z210::CsvHeader() + z210::CsvLines(stamp, readings));
    // The over-range status is expected to be written as overload, followed by the record's clock
    // time with milliseconds, then the run's serial.
    EXPECT_NE(out.str().find(",overload,2025-12-06T05:46:41.123Z,SIM0001,"), std::string::npos) << out.str();
    // The run's start, 1.5 s before the first record's clock time and so 2.5 s before this
    // record's, ends each line.
    EXPECT_NE(out.str().find(",2025-12-06T05:46:38.623Z\n"), std::string::npos) << "the run's start: " << out.str();
}

TEST(HistoryCsv, ReportsAFailedStream) {
    z210::plots::TrendHistory history;
    z210::RunDescription run;
    run.channels = {{0, 0, z210::kParameterDc}};
    history.Start(z210::plots::SeriesLayout(run));
    // One reading is appended so there is something to write; the bad stream must make the writer
    // return false.
    history.Append({{}, {{1, 10.0, z210::kParameterDc, 1.0, std::nullopt, std::nullopt, ReadingStatus::Ok}}, nullptr});
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(z210::plots::WriteHistoryCsv(out, history));
}

}  // namespace
