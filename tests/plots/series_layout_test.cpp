// The series of a run: the values each channel type gives under each method, their indices, and a
// record's values taken by input (a run channel the record does not measure counts as without
// signal).
#include <gtest/gtest.h>

#include <cmath>

#include "adc/core/measurement.h"
#include "series_layout.h"

namespace {

using z210::ComputationMethod;
using z210::ReadingStatus;
using z210::plots::ValueKind;

// Each case pairs a channel type and a method with the kinds KindsOf must return, in that order.
// In this table AC gains Frequency only under Fft, AC+DC gives Dc then Ac under both methods, and
// the unknown type 7 gives an empty list.
TEST(SeriesLayout, KindsFollowTheTypeAndMethod) {
    struct Case {
        int type;
        ComputationMethod method;
        std::vector<ValueKind> kinds;
    };
    const Case cases[] = {
        {z210::kParameterDc, ComputationMethod::Sum, {ValueKind::Dc}},
        {z210::kParameterDc, ComputationMethod::Fft, {ValueKind::Dc}},
        {z210::kParameterAc, ComputationMethod::Sum, {ValueKind::Ac}},
        {z210::kParameterAc, ComputationMethod::Fft, {ValueKind::Ac, ValueKind::Frequency}},
        {z210::kParameterAcDc, ComputationMethod::Sum, {ValueKind::Dc, ValueKind::Ac}},
        {z210::kParameterAcDc, ComputationMethod::Fft, {ValueKind::Dc, ValueKind::Ac}},
        {7, ComputationMethod::Fft, {}},
    };
    // The cases have no names, so the type and the method, as a number, identify a failing one.
    for (const Case& c : cases)
        EXPECT_EQ(z210::plots::KindsOf(c.type, c.method), c.kinds)
            << "type " << c.type << " method " << static_cast<int>(c.method);
}

TEST(SeriesLayout, NumbersTheSeriesChannelAfterChannel) {
    z210::RunDescription run;
    run.method = ComputationMethod::Fft;
    // Each channel is {input from 0, range, type}. Under Fft they give 2 + 1 + 2 series: Dc and Ac
    // for AC+DC, Dc for DC, Ac and Frequency for AC.
    run.channels = {{6, 0, z210::kParameterAcDc}, {2, 1, z210::kParameterDc}, {9, 2, z210::kParameterAc}};
    const z210::plots::SeriesLayout layout(run);
    ASSERT_EQ(layout.Series().size(), 5u);
    // Indices run channel by channel in the run's order, not by input, and within a channel in
    // KindsOf order. Channel 0 (input 7) takes 0 and 1, channel 1 takes 2, and channel 2 takes 3
    // and 4.
    EXPECT_EQ(layout.SeriesOf(0, ValueKind::Dc), 0);
    EXPECT_EQ(layout.SeriesOf(0, ValueKind::Ac), 1);
    // -1 answers a kind the channel does not give and, as shown below, a channel index past the
    // last.
    EXPECT_EQ(layout.SeriesOf(0, ValueKind::Frequency), -1);
    EXPECT_EQ(layout.SeriesOf(1, ValueKind::Dc), 2);
    EXPECT_EQ(layout.SeriesOf(1, ValueKind::Ac), -1);
    EXPECT_EQ(layout.SeriesOf(2, ValueKind::Ac), 3);
    EXPECT_EQ(layout.SeriesOf(2, ValueKind::Frequency), 4);
    EXPECT_EQ(layout.SeriesOf(3, ValueKind::Dc), -1) << "no such channel";
    EXPECT_TRUE(layout.Gives(ValueKind::Frequency));
    // Dropping the AC channel leaves no Frequency series, so Gives, which answers for the whole
    // layout, turns false.
    run.channels.pop_back();
    EXPECT_FALSE(z210::plots::SeriesLayout(run).Gives(ValueKind::Frequency));
    // Every stored key must map back to its own index through SeriesOf, so the two lookups cannot
    // drift apart.
    for (size_t s = 0; s < layout.Series().size(); ++s) {
        const z210::plots::SeriesKey& key = layout.Series()[s];
        EXPECT_EQ(layout.SeriesOf(key.channelIndex, key.kind), static_cast<int>(s));
    }
}

TEST(SeriesLayout, TakesARecordsReadingsByTheirInput) {
    z210::RunDescription run;
    // These are inputs 1, 4 and 6 in the readings' numbering, which is the channel's first field
    // plus one.
    run.channels = {{0, 0, z210::kParameterDc}, {3, 2, z210::kParameterAcDc}, {5, 4, z210::kParameterAc}};
    run.method = ComputationMethod::Fft;
    const z210::plots::SeriesLayout layout(run);
    z210::Record record;
    // Input 4 was unticked during the run; input 6 (channel 5) comes first, in no particular order.
    record.readings = {{6, 0.5, z210::kParameterAc, std::nullopt, 0.3, 1000.0, ReadingStatus::OverRange},
                       {1, 10.0, z210::kParameterDc, 1.25, std::nullopt, std::nullopt, ReadingStatus::Ok}};
    // Every kind asked for through this helper exists for its channel, so SeriesOf never hands -1
    // to the cast.
    const auto value = [&](size_t channel, ValueKind kind) {
        return layout.ValueIn(record, static_cast<size_t>(layout.SeriesOf(channel, kind)));
    };
    // ReadingIn finds the reading by input, not by position, and points into the record's own
    // vector. Channel 1 (input 4) has no reading and gets null.
    EXPECT_EQ(layout.ReadingIn(record, 0), &record.readings[1]);
    EXPECT_EQ(layout.ReadingIn(record, 1), nullptr);
    EXPECT_EQ(layout.ReadingIn(record, 2), &record.readings[0]);
    EXPECT_EQ(value(0, ValueKind::Dc), 1.25);
    EXPECT_EQ(layout.StatusIn(record, 0), ReadingStatus::Ok);
    EXPECT_EQ(layout.StatusIn(record, 1), ReadingStatus::NoSignal) << "unticked since the start";
    // A channel without a reading gives NaN for each of its kinds.
    EXPECT_TRUE(std::isnan(value(1, ValueKind::Dc)));
    EXPECT_TRUE(std::isnan(value(1, ValueKind::Ac)));
    // The over-range reading still gives its values; only StatusIn marks it.
    EXPECT_EQ(value(2, ValueKind::Ac), 0.3);
    EXPECT_EQ(value(2, ValueKind::Frequency), 1000.0);
    EXPECT_EQ(layout.StatusIn(record, 2), ReadingStatus::OverRange);
}

// With one AC channel under Fft, the layout's series 0 is Ac and series 1 is Frequency. Each case
// puts one reading in a record and reads both.
TEST(SeriesLayout, AValueIsNoneWithoutSignalOrWhenItsReadingDoesNotGiveIt) {
    z210::RunDescription run;
    run.method = ComputationMethod::Fft;
    run.channels = {{2, 0, z210::kParameterAc}};
    const z210::plots::SeriesLayout layout(run);
    struct Case {
        const char* what;
        z210::Reading reading;
        std::optional<double> ac, frequency;
    };
    const Case cases[] = {
        {"ok", {3, 10.0, z210::kParameterAc, std::nullopt, 0.1, 50.0, ReadingStatus::Ok}, 0.1, 50.0},
        {"over range", {3, 10.0, z210::kParameterAc, std::nullopt, 0.1, 50.0, ReadingStatus::OverRange}, 0.1, 50.0},
        {"no signal", {3, 10.0, z210::kParameterAc, std::nullopt, std::nullopt, std::nullopt, ReadingStatus::NoSignal},
         {}, {}},
        {"no frequency", {3, 10.0, z210::kParameterAc, std::nullopt, 0.1, std::nullopt, ReadingStatus::Ok}, 0.1, {}},
    };
    // A value NaN stands for none.
    const auto valueIn = [&layout](const z210::Record& record, ValueKind kind) -> std::optional<double> {
        // NaN never equals itself, so it is turned into nullopt to compare with the table's
        // optionals.
        const double value = layout.ValueIn(record, static_cast<size_t>(layout.SeriesOf(0, kind)));
        if (std::isnan(value)) return std::nullopt;
        return value;
    };
    for (const Case& c : cases) {
        const z210::Record record{{}, {c.reading}, nullptr};
        EXPECT_EQ(valueIn(record, ValueKind::Ac), c.ac) << c.what;
        EXPECT_EQ(valueIn(record, ValueKind::Frequency), c.frequency) << c.what;
    }
}

}  // namespace
