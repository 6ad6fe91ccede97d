// The statistics as the table shows them (at the meter's resolution, never in e-notation) and as
// copied text (full precision); the words of an empty chart and of a figure; the time axis unit.
#include <gtest/gtest.h>

#include "adc/core/measurement.h"
#include "figure_text.h"
#include "no_data.h"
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

// Series 0 and 1 are input 7's Ac and Frequency, and series 2 is input 1's Dc. Start takes the
// layout before any Add.
TEST(StatisticsText, RowsPerSeriesInTheWindowsUnitsTabSeparated) {
    z210::RunDescription run;
    run.method = z210::ComputationMethod::Fft;
    run.channels = {{6, 0, z210::kParameterAc}, {0, 0, z210::kParameterDc}};
    const z210::plots::SeriesLayout layout(run);
    z210::plots::TrendStatistics statistics;
    statistics.Start(layout);
    statistics.Add(TwoReadings(0, 0.001, 1000, ReadingStatus::Ok));
    statistics.Add(TwoReadings(1, 0.003, 3000, ReadingStatus::OverRange));

    // For AC, 0.001 and 0.003 V are shown as 1 and 3 mV, giving a mean of 2 and a spread of √((1 +
    // 1)/(2 − 1)) = 1.414…, the n − 1 form. Mean u is (0.01 + 0.03) / 2 = 0.02 mV, and one
    // over-range reading is counted. For frequency, 1000 and 3000 Hz become 1 and 3 kHz, and mean
    // u is 0.01 because only the first reading has an uncertainty. Input 1 gives no values, so its
    // cells stay empty with zero readings.
    EXPECT_EQ(StatisticsText(statistics),
              "Канал\tВеличина\tПоследнее\tМинимум\tМаксимум\tСреднее\tСКО\tСр. u\tПоказаний\tПерегрузок\n"
              "Канал 7\tAC, мВ\t3\t1\t3\t2\t1.414213562373095\t0.02\t2\t1\n"
              "Канал 7\tЧастота, кГц\t3\t1\t3\t2\t1.4142135623730951\t0.01\t2\t1\n"
              "Канал 1\tDC, мВ\t\t\t\t\t\t\t0\t0\n");
    // The default decimals give AC on range 0 two places, and the spread and mean u get two more.
    const z210::plots::DisplayDecimals decimals;
    const z210::plots::StatisticsRow ac = z210::plots::StatisticsCells(statistics, 0, decimals);
    EXPECT_EQ(ac[2], "3.00") << "the display's two decimals";
    EXPECT_EQ(ac[5], "2.00");
    EXPECT_EQ(ac[6], "1.4142") << "the spread with two decimals more";
    EXPECT_EQ(ac[7], "0.0200");
    EXPECT_EQ(z210::plots::StatisticsCells(statistics, 1, decimals)[5], "2.00000") << "kHz, five decimals";
    // Clear empties the sums but keeps the series, so row 0 still exists with a count of 0.
    statistics.Clear();
    EXPECT_EQ(z210::plots::StatisticsCells(statistics, 0, decimals)[8], "0") << "cleared";
}

// The decimals of the display per range and kind, and the numbers written with them.
TEST(StatisticsText, ValuesAtTheMetersResolutionNeverInENotation) {
    // Each list holds the places for ranges 0 to 5; a range outside them falls back to range 0, as
    // the 9 shows.
    z210::plots::DisplayDecimals decimals;
    decimals.dc = {2, 2, 3, 3, 4, 4};
    decimals.ac = {1, 1, 2, 2, 3, 3};
    decimals.frequency = {5, 5, 5, 5, 5, 3};
    using z210::plots::ValueKind;
    const std::tuple<ValueKind, int, int> ranges[] = {
        {ValueKind::Dc, 0, 2}, {ValueKind::Dc, 5, 4}, {ValueKind::Ac, 1, 1}, {ValueKind::Ac, 4, 3},
        {ValueKind::Frequency, 5, 3}, {ValueKind::Dc, 9, 2},  // no such range: as 10 V
    };
    for (const auto& [kind, range, places] : ranges)
        EXPECT_EQ(z210::plots::DecimalsOf(decimals, kind, range), places) << range;

    // FixedText rounds to the given places and drops the sign of a result that rounds to zero:
    // −0.004 gives 0.00, while −0.005001 gives −0.01. It carries through, so 9999.999 becomes
    // 10000.00, and it never writes an exponent, even for 1.23456789e6.
    const std::tuple<double, int, const char*> texts[] = {
        {9.161449e-14, 2, "0.00"},  // below the resolution: 0
        {-1.671921e-14, 2, "0.00"},  // no "-0.00"
        {-0.004, 2, "0.00"},          {-0.005001, 2, "-0.01"}, {1234.5678, 2, "1234.57"},
        {9999.999, 2, "10000.00"},     {0.5, 0, "0"},            {2.5e-9, 4, "0.0000"},
        {1.23456789e6, 3, "1234567.890"},
    };
    for (const auto& [value, places, text] : texts) {
        EXPECT_EQ(z210::plots::FixedText(value, places), text) << value;
        EXPECT_EQ(z210::plots::FixedText(value, places).find('e'), std::string::npos) << value;
    }
    // ExactText writes enough digits to read back the same double, so the error of 0.1 + 0.2 shows
    // while 1234.5 stays short.
    EXPECT_EQ(z210::plots::ExactText(0.1 + 0.2), "0.30000000000000004") << "full precision to copy";
    EXPECT_EQ(z210::plots::ExactText(1234.5), "1234.5");
}

// NumberText keeps seven significant digits and drops trailing zeros. Unlike FixedText, it uses an
// exponent for 2.5e-09.
TEST(StatisticsText, NumbersWithSevenSignificantDigitsAndAPoint) {
    const std::pair<double, const char*> cases[] = {
        {1234.5678912, "1234.568"}, {-0.000125, "-0.000125"}, {0, "0"}, {10000, "10000"}, {2.5e-9, "2.5e-09"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(z210::plots::NumberText(value), text) << value;
}

// Each step makes one more flag true, and the first false flag picks the message. The messages
// are, in order: not yet started, no channel measures frequency, all channels hidden, no records
// yet, and no values among the shown channels. All flags true give an empty text.
TEST(NoData, EachChartSaysWhyItIsEmpty) {
    using z210::plots::TrendContent;
    using z210::plots::ValueKind;
    const std::tuple<TrendContent, ValueKind, const char*> trends[] = {
        {{false, false, false, false, false}, ValueKind::Ac, "нет данных: измерение ещё не запускалось"},
        {{true, false, false, false, false}, ValueKind::Frequency, "нет данных: ни один канал не измеряет частоту"},
        {{true, true, false, true, true}, ValueKind::Dc, "нет данных: все каналы скрыты"},
        {{true, true, true, false, false}, ValueKind::Dc, "нет данных: записей ещё нет"},
        {{true, true, true, true, false}, ValueKind::Ac, "нет данных: у показанных каналов нет значений (нет сигнала)"},
        {{true, true, true, true, true}, ValueKind::Ac, ""},
    };
    for (const auto& [content, kind, text] : trends) EXPECT_EQ(z210::plots::TrendGapText(content, kind), text);
    using z210::plots::SpectrumContent;
    // The third field is the channel shown, counted from 0 (6 is written as channel 7), or -1 for
    // none. A method other than fft is reported before the channel is looked at, as the second
    // case, with channel 3, shows.
    const std::pair<SpectrumContent, const char*> spectra[] = {
        {{false, false, -1, false}, "нет данных: измерение ещё не запускалось"},
        {{true, false, 3, false}, "нет данных: спектр строится только спектральным методом расчёта (fft)"},
        {{true, true, -1, false}, "нет данных: ни один канал не измеряется"},
        {{true, true, 6, false}, "нет данных: записи со спектром канала 7 ещё нет"},
        {{true, true, 6, true}, ""},
    };
    for (const auto& [content, text] : spectra) EXPECT_EQ(z210::plots::SpectrumGapText(content), text);
}

// The Fft set-up adds N and the frame rate in kHz (125000 as 125); the Sum case, with both set to
// zero, gives the method alone. A channel is numbered from 1, with its range in volts: range 2 is
// 2 V and range 5 is 0.2 V.
TEST(FigureText, TheSetUpAndEachChannelsRangeAndType) {
    z210::RunDescription run;
    run.method = z210::ComputationMethod::Fft;
    run.samples = 16384;
    run.frameHz = 125000;
    EXPECT_EQ(z210::plots::SetUpText(run), "Метод: fft (спектральный), N = 16384, частота кадра 125 кГц");
    run.method = z210::ComputationMethod::Sum;
    run.samples = 0;
    run.frameHz = 0;
    EXPECT_EQ(z210::plots::SetUpText(run), "Метод: sum (суммы)");
    EXPECT_EQ(z210::plots::ChannelSetUpText({6, 2, z210::kParameterAcDc}), "Канал 7: 2 В, AC+DC");
    EXPECT_EQ(z210::plots::ChannelSetUpText({31, 5, z210::kParameterDc}), "Канал 32: 0.2 В, DC");
}

TEST(TimeUnit, GrowsWithTheSpan) {
    struct Case {
        double span;
        const char* name;
        double seconds;
    };
    // Spans up to 120 s inclusive use seconds, spans up to 7200 s inclusive use minutes, and
    // longer spans use hours.
    const Case cases[] = {{0, "с", 1},         {119.9, "с", 1},     {120, "с", 1},      {120.1, "мин", 60},
                          {7200, "мин", 60}, {7200.5, "ч", 3600}, {86400, "ч", 3600}};
    for (const Case& c : cases) {
        const z210::plots::TimeUnit unit = z210::plots::ChooseTimeUnit(c.span);
        EXPECT_EQ(unit.name, c.name) << c.span;
        EXPECT_EQ(unit.seconds, c.seconds) << c.span;
    }
}

}  // namespace
