// The history keeps every reading of a run as fed, no-signal readings as NaN, numbers the records
// across a clearing, and costs at most 16 bytes a reading over 24 hours of 32 channels.
#include <gtest/gtest.h>

#include <cmath>

#include "adc/core/measurement.h"
#include "trend_history.h"

namespace {

using z210::ReadingStatus;
using z210::plots::ValueKind;

// Input 1 AC gives Ac and Frequency (series 0 and 1), and input 5 AC+DC gives Dc and Ac (series 2
// and 3), for four series in all.
z210::plots::SeriesLayout TwoChannels() {
    z210::RunDescription run;
    run.method = z210::ComputationMethod::Fft;
    run.channels = {{0, 0, z210::kParameterAc}, {4, 2, z210::kParameterAcDc}};
    return z210::plots::SeriesLayout(run);
}

// A record of inputs 1 and 5 ended at 1'700'000'000 s plus its time (to the millisecond).
// Input 5 without signal keeps its DC value but gives no AC value and no frequency.
z210::Record MakeRecord(double seconds, double base, ReadingStatus second = ReadingStatus::Ok) {
    z210::Record record;
    record.stamp.seconds = seconds;
    // The wall time is a fixed epoch second plus the run time rounded to the millisecond, so two
    // calls with the same seconds give the same stamp.
    record.stamp.utc = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)) +
                       std::chrono::milliseconds(std::llround(seconds * 1000));
    const bool tone = second != ReadingStatus::NoSignal;
    record.readings = {{1, 10.0, z210::kParameterAc, base, base + 1, base + 2, ReadingStatus::Ok},
                       {5, 2.0, z210::kParameterAcDc, base + 3, tone ? std::optional(base + 4) : std::nullopt,
                        tone ? std::optional(base + 5) : std::nullopt, second}};
    return record;
}

TEST(TrendHistory, KeepsEachSeriesValueWithItsTimeAndStatus) {
    z210::plots::TrendHistory history;
    const z210::plots::SeriesLayout layout = TwoChannels();
    history.Start(layout);
    history.Append(MakeRecord(0.5, 10));
    history.Append(MakeRecord(1.5, 20, ReadingStatus::OverRange));
    history.Append(MakeRecord(2.5, 30, ReadingStatus::NoSignal));
    z210::Record unticked = MakeRecord(3.5, 0);
    unticked.readings.pop_back();  // input 5 unticked: the second run channel missing
    history.Append(unticked);

    ASSERT_EQ(history.Size(), 4u);
    // Four series times four records gives 16, missing readings included, so Readings counts
    // stored slots, not received readings.
    EXPECT_EQ(history.Readings(), 16u);
    EXPECT_EQ(history.Time(2), 2.5);
    EXPECT_EQ(history.Utc(2), MakeRecord(2.5, 0).stamp.utc);
    const auto value = [&](size_t channel, ValueKind kind, size_t record) {
        return history.Value(static_cast<size_t>(layout.SeriesOf(channel, kind)), record);
    };
    // Values follow the base. Record 1 has base 20, so input 1's AC is 21 and its frequency 22;
    // input 5's DC in record 0 is 10 + 3.
    EXPECT_EQ(value(0, ValueKind::Ac, 1), 21);
    EXPECT_EQ(value(0, ValueKind::Frequency, 1), 22);
    EXPECT_EQ(value(1, ValueKind::Dc, 0), 13);
    EXPECT_EQ(value(1, ValueKind::Ac, 1), 24) << "an over-range reading keeps its value";
    EXPECT_TRUE(std::isnan(value(1, ValueKind::Ac, 2))) << "no signal";
    EXPECT_EQ(value(1, ValueKind::Dc, 2), 33) << "no signal keeps the DC value";
    EXPECT_TRUE(std::isnan(value(1, ValueKind::Dc, 3))) << "a missing reading";
    // Status is asked by channel, then record; the missing reading of record 3 reads back as
    // NoSignal.
    EXPECT_EQ(history.Status(1, 1), ReadingStatus::OverRange);
    EXPECT_EQ(history.Status(1, 2), ReadingStatus::NoSignal);
    EXPECT_EQ(history.Status(1, 3), ReadingStatus::NoSignal);
    EXPECT_EQ(history.Status(0, 3), ReadingStatus::Ok);
}

TEST(TrendHistory, ClearingForgetsTheRecordsAndTheNumberingGoesOn) {
    z210::plots::TrendHistory history;
    history.Start(TwoChannels());
    for (int i = 0; i < 5; ++i) history.Append(MakeRecord(i, i));
    history.Clear();
    EXPECT_EQ(history.Size(), 0u);
    history.Append(MakeRecord(5, 5));
    // Records are numbered from 1. Five were appended before Clear, so the first kept after it is
    // number 6, while its time index restarts at 0.
    EXPECT_EQ(history.FirstRecordNumber(), 6u);
    EXPECT_EQ(history.Time(0), 5);
    // Start begins a new run, which resets the numbering to 1.
    history.Start(TwoChannels());
    EXPECT_EQ(history.FirstRecordNumber(), 1u) << "a new run";
}

// Each run has 32 channels of one type and one record a second for 86400 seconds. AC and AC+DC
// give two series per channel and DC gives one, so Readings differs by type.
TEST(TrendHistory, ADayOf32ChannelsCostsAtMost16BytesAReading) {
    for (const int type : {z210::kParameterDc, z210::kParameterAc, z210::kParameterAcDc}) {
        z210::RunDescription run;
        run.method = z210::ComputationMethod::Fft;
        z210::Record record;
        for (int c = 0; c < 32; ++c) {
            run.channels.push_back({c, 0, type});
            record.readings.push_back({c + 1, 10.0, type, 0.1, 0.2, 1000.0, ReadingStatus::Ok});
        }
        z210::plots::TrendHistory history;
        history.Start(z210::plots::SeriesLayout(run));
        for (int second = 0; second < 24 * 3600; ++second) {
            record.stamp.seconds = second;
            history.Append(record);
        }
        // This gives the bytes per stored series value, and the same budget is checked for every
        // type.
        const double perReading = static_cast<double>(history.BytesUsed()) / static_cast<double>(history.Readings());
        EXPECT_LE(perReading, 16.0) << "type " << type;
        EXPECT_EQ(history.Size(), 86400u);
    }
}

}  // namespace
