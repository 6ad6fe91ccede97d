// The multimeter's feed as the «Графики» page takes it: the run's channels, and a record's
// readings put in the order of those channels, a channel unticked since the start counting as
// without signal and the statuses carried over.
#include <gtest/gtest.h>

#include "adc/core/measurement.h"
#include "plot_feed.h"

namespace {

using LogStatus = z210::reading_log::ReadingStatus;
using PlotStatus = z210::plots::ReadingStatus;

TEST(PlotFeed, PutsEachRecordsReadingsInTheRunsChannelOrder) {
    z210::RunFeed run;
    run.channels = {{0, 0, z210::kParameterDc}, {3, 2, z210::kParameterAcDc}, {5, 4, z210::kParameterAc}};
    run.method = z210::ComputationMethod::Fft;
    run.serial = "21040517";
    run.frameHz = 125000;
    run.samples = 16384;
    const z210::plots::PlotRun plotRun = z210::PlotRunOf(run);
    ASSERT_EQ(plotRun.channels.size(), 3u);
    EXPECT_EQ(plotRun.channels[1].channel, 3);
    EXPECT_EQ(plotRun.channels[1].rangeIndex, 2);
    EXPECT_EQ(plotRun.channels[2].parameterType, z210::kParameterAc);
    EXPECT_EQ(plotRun.serial, "21040517");
    EXPECT_EQ(plotRun.samples, 16384u);

    z210::RecordFeed record;
    record.stamp.seconds = 2.5;
    record.stamp.utc = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    // Input 4 was unticked during the run; input 6 (channel 5) comes first in no particular order.
    record.readings = {{6, 0.5, z210::kParameterAc, std::nullopt, 0.3, 1000.0, LogStatus::Overload},
                       {1, 10.0, z210::kParameterDc, 1.25, std::nullopt, std::nullopt, LogStatus::Ok}};
    const z210::plots::PlotRecord plotRecord = z210::PlotRecordOf(plotRun, record);
    EXPECT_EQ(plotRecord.seconds, 2.5);
    EXPECT_EQ(plotRecord.utc, record.stamp.utc);
    EXPECT_EQ(plotRecord.spectrum, nullptr);
    ASSERT_EQ(plotRecord.readings.size(), 3u);
    EXPECT_EQ(plotRecord.readings[0].dc, 1.25);
    EXPECT_EQ(plotRecord.readings[0].status, PlotStatus::Ok);
    EXPECT_EQ(plotRecord.readings[1].status, PlotStatus::NoSignal);
    EXPECT_EQ(plotRecord.readings[2].ac, 0.3);
    EXPECT_EQ(plotRecord.readings[2].frequency, 1000.0);
    EXPECT_EQ(plotRecord.readings[2].status, PlotStatus::OverRange);
}

}  // namespace
