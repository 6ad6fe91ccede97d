// The series of a run: the values each channel type gives under each method, and their indices.
#include <gtest/gtest.h>

#include "adc/core/measurement.h"
#include "series_layout.h"

namespace {

using z210::ComputationMethod;
using z210::plots::ValueKind;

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
    for (const Case& c : cases)
        EXPECT_EQ(z210::plots::KindsOf(c.type, c.method), c.kinds)
            << "type " << c.type << " method " << static_cast<int>(c.method);
}

TEST(SeriesLayout, NumbersTheSeriesChannelAfterChannel) {
    z210::plots::PlotRun run;
    run.method = ComputationMethod::Fft;
    run.channels = {{6, 0, z210::kParameterAcDc}, {2, 1, z210::kParameterDc}, {9, 2, z210::kParameterAc}};
    const z210::plots::SeriesLayout layout(run);
    ASSERT_EQ(layout.Series().size(), 5u);
    EXPECT_EQ(layout.SeriesOf(0, ValueKind::Dc), 0);
    EXPECT_EQ(layout.SeriesOf(0, ValueKind::Ac), 1);
    EXPECT_EQ(layout.SeriesOf(0, ValueKind::Frequency), -1);
    EXPECT_EQ(layout.SeriesOf(1, ValueKind::Dc), 2);
    EXPECT_EQ(layout.SeriesOf(1, ValueKind::Ac), -1);
    EXPECT_EQ(layout.SeriesOf(2, ValueKind::Ac), 3);
    EXPECT_EQ(layout.SeriesOf(2, ValueKind::Frequency), 4);
    EXPECT_EQ(layout.SeriesOf(3, ValueKind::Dc), -1) << "no such channel";
    EXPECT_TRUE(layout.Gives(ValueKind::Frequency));
    run.channels.pop_back();
    EXPECT_FALSE(z210::plots::SeriesLayout(run).Gives(ValueKind::Frequency));
    for (size_t s = 0; s < layout.Series().size(); ++s) {
        const z210::plots::SeriesKey& key = layout.Series()[s];
        EXPECT_EQ(layout.SeriesOf(key.channelIndex, key.kind), static_cast<int>(s));
    }
}

}  // namespace
