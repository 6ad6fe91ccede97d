// The statistics as the table shows them and as copied text; the time axis unit.
#include <gtest/gtest.h>

#include "adc/core/measurement.h"
#include "statistics_text.h"
#include "time_unit.h"

namespace {

using z210::ReadingStatus;

// Input 7 AC by the spectrum method, with uncertainties of a hundredth of its values but none for
// the frequency over range, and input 1 DC with an empty band (no value).
z210::Record TwoReadings(double seconds, double ac, double hz, ReadingStatus status) {
    z210::Record record;
    record.stamp.seconds = seconds;
    z210::Reading dc{1, 10.0, z210::kParameterDc, std::nullopt, std::nullopt, std::nullopt, ReadingStatus::NoSignal};
    z210::Reading acReading{7, 10.0, z210::kParameterAc, std::nullopt, ac, hz, status};
    acReading.acU = ac / 100;
    if (status == ReadingStatus::Ok) acReading.frequencyU = hz / 100;
    record.readings = {dc, acReading};
    return record;
}

TEST(StatisticsText, RowsPerSeriesInTheWindowsUnitsTabSeparated) {
    z210::RunDescription run;
    run.method = z210::ComputationMethod::Fft;
    run.channels = {{6, 0, z210::kParameterAc}, {0, 0, z210::kParameterDc}};
    const z210::plots::SeriesLayout layout(run);
    z210::plots::TrendStatistics statistics;
    statistics.Start(layout);
    statistics.Add(TwoReadings(0, 0.001, 1000, ReadingStatus::Ok));
    statistics.Add(TwoReadings(1, 0.003, 3000, ReadingStatus::OverRange));

    EXPECT_EQ(StatisticsText(statistics),
              "Канал\tВеличина\tПоследнее\tМинимум\tМаксимум\tСреднее\tСКО\tСр. u\tОтсчётов\tПерегрузок\n"
              "Канал 7\tAC, мВ\t3\t1\t3\t2\t1.414214\t0.02\t2\t1\n"
              "Канал 7\tЧастота, кГц\t3\t1\t3\t2\t1.414214\t0.01\t2\t1\n"
              "Канал 1\tDC, мВ\t\t\t\t\t\t\t0\t0\n");
    statistics.Clear();
    EXPECT_EQ(z210::plots::StatisticsCells(statistics, 0)[8], "0") << "cleared";
}

TEST(StatisticsText, NumbersWithSevenSignificantDigitsAndAPoint) {
    const std::pair<double, const char*> cases[] = {
        {1234.5678912, "1234.568"}, {-0.000125, "-0.000125"}, {0, "0"}, {10000, "10000"}, {2.5e-9, "2.5e-09"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(z210::plots::NumberText(value), text) << value;
}

TEST(TimeUnit, GrowsWithTheSpan) {
    struct Case {
        double span;
        const char* name;
        double seconds;
    };
    const Case cases[] = {{0, "с", 1},         {119.9, "с", 1},     {120, "с", 1},      {120.1, "мин", 60},
                          {7200, "мин", 60}, {7200.5, "ч", 3600}, {86400, "ч", 3600}};
    for (const Case& c : cases) {
        const z210::plots::TimeUnit unit = z210::plots::ChooseTimeUnit(c.span);
        EXPECT_EQ(unit.name, c.name) << c.span;
        EXPECT_EQ(unit.seconds, c.seconds) << c.span;
    }
}

}  // namespace
