// Programming the channel table and the ADC rate into a simulated board, read back through the
// simulator: what the device was told, what the steps report, and each failure once.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "adc/rules/adc_divider.h"
#include "adc/rules/adc_rate_device.h"
#include "adc/rules/channel_table.h"
#include "adc/rules/channel_table_device.h"
#include "sim_fixture.h"

namespace z210test {
namespace {

using z210::GroupCheck;
using z210::RateOutcome;
using z210::TableOutcome;
using Action = z210sim::FaultRule::Action;

// These codes are passed as the connection mode of the channel set-up, the same as in the channel
// table tests.
constexpr int kCommonGround = 0;
constexpr int kDifferential = 1;

class AdcDeviceSteps : public SimBench {
protected:
    void SetUp() override {
        SimBench::SetUp();
        // Opening in SetUp with ASSERT stops the test before any step runs on an unopened handle.
        ASSERT_EQ(P210_Open(h_, Board().serial.c_str()), 0);
    }
    z210sim::AdcSetup Programmed() const { return z210sim::ProgrammedAdc(Board().serial).value(); }
    // The cases pass call 1 or 2 to refuse that particular call of the operation. The refused call
    // still counts in CallCount.
    static void Fail(const std::string& operation, uint32_t call = 0) {
        z210sim::AddFault({operation, "", call, Action::Fail, Z210_ERR_INJECTED, 0});
    }
    // The table of the page with the given panels (1-based) checked; panel k has range k mod 6.
    static z210::ChannelTable Table(int mode, GroupCheck all, const std::vector<int>& panels, uint32_t averaging) {
        // Panels are 1-based, so panel k sets index k − 1. Ranges are filled for all inputs,
        // whether checked or not.
        z210::ChannelSetUp setUp;
        setUp.connectionMode = mode;
        setUp.allChannels = all;
        for (int panel : panels) setUp.checked[panel - 1] = true;
        for (int k = 0; k < z210::kAdcPanelCount; ++k) setUp.ranges[k] = k % 6;
        setUp.averaging = averaging;
        return z210::BuildChannelTable(setUp);
    }
    // What the device should hold for the table's entries.
    static std::vector<z210sim::LogicalEntry> AsDeviceEntries(const z210::ChannelTable& table) {
        std::vector<z210sim::LogicalEntry> entries;
        // Only physical input, mode, range and averaging are compared. The logical number shows as
        // the position in the device's table.
        for (const auto& e : table.entries) entries.push_back({e.physical, e.modeCode, e.rangeCode, e.averaging});
        return entries;
    }
    // The Enter of a frequency typed by the user: the averaging factor drops when needed, then the
    // rate is programmed with it.
    z210::AdcRateResult EnterFrequency(double khz, uint32_t& averaging) {
        // Without a reference the lookup gets 0. AveragingForRequest then reports a bad reference
        // and leaves the factor as it was, as the divider tests show for a negative reference.
        const std::optional<double> ref = z210::ReadReferenceHz(h_);
        EXPECT_TRUE(ref.has_value());
        averaging = z210::AveragingForRequest(ref.value_or(0), khz, averaging).factor;
        return z210::ProgramAdcRate(h_, khz, averaging);
    }

    // h_ is opened once per test. Cases that reinstall the board open their own Handle.
    Handle h_;
};

TEST_F(AdcDeviceSteps, TheDeviceHoldsTheTableItWasGiven) {
    const struct {
        const char* what;
        z210::ChannelTable table;
        std::vector<uint32_t> physical;
    } cases[] = {
        {"panels 3, 7, 20", Table(kCommonGround, GroupCheck::Unchecked, {3, 7, 20}, 8), {2, 6, 19}},
        {"panels 3, 7, 20, differential", Table(kDifferential, GroupCheck::Unchecked, {3, 7, 20}, 1), {2, 6}},
        {"group on, differential", Table(kDifferential, GroupCheck::Checked, {}, 128),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    // All cases program the same board in turn. Each read-back must equal only the latest table,
    // so a new table replaces the old one.
    for (const auto& c : cases) {
        const z210::TableResult result = z210::ProgramChannelTable(h_, c.table);
        EXPECT_EQ(result.outcome, TableOutcome::Programmed) << c.what;
        EXPECT_EQ(result.message, z210::AdcMessage{}) << c.what;
        const z210sim::AdcSetup programmed = Programmed();
        EXPECT_EQ(programmed.table, AsDeviceEntries(c.table)) << c.what;
        std::vector<uint32_t> physical;
        for (const auto& e : programmed.table) physical.push_back(e.physical);
        EXPECT_EQ(physical, c.physical) << c.what;
    }
}

TEST_F(AdcDeviceSteps, AnEmptyTableSendsNothing) {
    // Panel 17 is inactive in differential mode, so the table is empty. Neither the count nor any
    // entry reaches the device.
    const z210::TableResult result =
        z210::ProgramChannelTable(h_, Table(kDifferential, GroupCheck::Unchecked, {17}, 1));
    EXPECT_EQ(result.outcome, TableOutcome::Empty);
    EXPECT_EQ(result.message, z210::AdcMessage{});
    EXPECT_EQ(z210sim::CallCount("Z210_SetLChannelCount"), 0u);
    EXPECT_EQ(z210sim::CallCount("Z210_SetLChannel"), 0u);
}

TEST_F(AdcDeviceSteps, TableFailuresNameTheCountOrThePanelAndStopThere) {
    const z210::ChannelTable table = Table(kCommonGround, GroupCheck::Unchecked, {3, 7, 20}, 1);
    z210::ChannelTable noRange = table;
    // Only the third entry (panel 20) loses its range. That failure needs no injected fault.
    noRange.entries[2].rangeCode = z210::kNoRangeCode;
    const struct {
        const char* what;
        const char* operation;
        uint32_t call;
        const z210::ChannelTable& table;
        std::string text;
        uint32_t entriesSent;
    } cases[] = {
        {"count refused", "Z210_SetLChannelCount", 1, table, "Не могу установить кол-во логических каналов!", 0},
        {"second entry refused", "Z210_SetLChannel", 2, table, "Не могу установить параметры 7 логического канала!", 2},
        {"first entry refused", "Z210_SetLChannel", 1, table, "Не могу установить параметры 3 логического канала!", 1},
        {"entry without a range", "", 0, noRange, "Не могу установить параметры 20 логического канала!", 2},
    };
    for (const auto& c : cases) {
        Install(bench_);  // a fresh board: no faults, no calls counted
        Handle h;
        ASSERT_EQ(P210_Open(h, Board().serial.c_str()), 0);
        // An empty operation name means no fault is injected; the failure must come from the table
        // itself.
        if (*c.operation) Fail(c.operation, c.call);
        const z210::TableResult result = z210::ProgramChannelTable(h, c.table);
        EXPECT_EQ(result.outcome, TableOutcome::Failed) << c.what;
        EXPECT_EQ(result.message, (z210::AdcMessage{"Ошибка SetControlTable()!", c.text})) << c.what;
        EXPECT_EQ(z210sim::CallCount("Z210_SetLChannel"), c.entriesSent) << c.what;
    }
}

// Two logical channels are programmed first, so the frame rate read back is half the ADC rate.
TEST_F(AdcDeviceSteps, RateSetsTheDividerAndReportsWhatTheDeviceUses) {
    ASSERT_EQ(z210::ProgramChannelTable(h_, Table(kCommonGround, GroupCheck::Unchecked, {1, 2}, 1)).outcome,
              TableOutcome::Programmed);
    const struct {
        const char* what;
        double khz;
        uint32_t averaging;
        uint32_t divider;
    } cases[] = {
        {"500.0 kHz", 500.0, 1, 4},
        {"500.0 kHz under averaging 128", 500.0, 128, 128},
        {"333.3 kHz", 333.3, 1, 6},
        {"above the reference", 5000.0, 1, 1},
    };
    for (const auto& c : cases) {
        // Putting in a delay of 7 before each case shows that programming the rate sets the
        // interframe delay back to 0.
        ASSERT_EQ(Z210_SetAdcInterframeDelay(h_, 7), 0);
        const z210::AdcRateResult result = z210::ProgramAdcRate(h_, c.khz, c.averaging);
        ASSERT_EQ(result.outcome, RateOutcome::Programmed) << c.what;
        const z210sim::AdcSetup programmed = Programmed();
        EXPECT_EQ(programmed.divider, c.divider) << c.what;
        EXPECT_EQ(programmed.delay, 0u) << c.what;
        double adc = 0, frame = 0;
        ASSERT_EQ(Z210_GetAdcFreq(h_, &adc, &frame), 0);
        // The result carries exactly the rates that the device reports, not ones recomputed from
        // the request.
        EXPECT_EQ(result.adcFreq, adc) << c.what;
        EXPECT_EQ(result.frameFreq, frame) << c.what;
        EXPECT_DOUBLE_EQ(result.adcFreq, z210sim::kReferenceHz / static_cast<double>(c.divider)) << c.what;
        EXPECT_DOUBLE_EQ(result.frameFreq, result.adcFreq / 2) << c.what << ": two logical channels, no delay";
    }
}

TEST_F(AdcDeviceSteps, EnteringAFrequencyBelowTheAveragingLowersTheAveraging) {
    uint32_t averaging = 8;
    // At 500 kHz the divider is 4, so averaging 8 is lowered to 4 before the rate is programmed.
    const z210::AdcRateResult rate = EnterFrequency(500.0, averaging);
    ASSERT_EQ(rate.outcome, RateOutcome::Programmed);
    EXPECT_EQ(averaging, 4u);
    // The list index is the factor minus one, so factor 4 sits at index 3.
    EXPECT_EQ(z210::AveragingIndexOfFactor(averaging), 3) << "the list shows \"    4\"";
    EXPECT_EQ(Programmed().divider, 4u);
    EXPECT_DOUBLE_EQ(rate.adcFreq, 500000.0);

    // The lowered factor then reaches every one of the 32 entries of the next table.
    ASSERT_EQ(z210::ProgramChannelTable(h_, Table(kCommonGround, GroupCheck::Checked, {}, averaging)).outcome,
              TableOutcome::Programmed);
    const z210sim::AdcSetup programmed = Programmed();
    ASSERT_EQ(programmed.table.size(), 32u);
    for (const auto& e : programmed.table) EXPECT_EQ(e.averaging, 4u);
}

TEST_F(AdcDeviceSteps, AFrequencyThatIsNoPositiveNumberIsRefusedBeforeTheDevice) {
    const double requests[] = {0.0, -500.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};
    for (double khz : requests) {
        const z210::AdcRateResult result = z210::ProgramAdcRate(h_, khz, 1);
        // All four requests fail the positive-finite check.
        EXPECT_EQ(result.outcome, RateOutcome::BadRequest) << khz;
        EXPECT_EQ(result.message, (z210::AdcMessage{"Ошибка AdcRateLMDEditKeyPress()!!!",
                                                     "Обнаружена ошибка преобразования строки в число."}))
            << khz;
    }
    // They are refused before the reference is read, so the device is neither asked nor changed.
    EXPECT_EQ(z210sim::CallCount("Z210_GetRefFreqValue"), 0u);
    EXPECT_EQ(z210sim::CallCount("Z210_SetAdcFreqDivider"), 0u);
}

TEST_F(AdcDeviceSteps, OneHertzIsOverRangeAndNothingIsSent) {
    ASSERT_EQ(Z210_SetAdcFreqDivider(h_, 10), 0);
    // 0.001 kHz is 1 Hz, which needs a divider far above the 2^20 limit.
    const z210::AdcRateResult result = z210::ProgramAdcRate(h_, 0.001, 1);
    EXPECT_EQ(result.outcome, RateOutcome::OverRange);
    EXPECT_EQ(result.message, (z210::AdcMessage{"Ошибка SetAdcRate()!",
                                                "Делитель опорной частоты превылил максимально допустимиое значение!"}));
    // The divider of 10 set by the test survives. No delay is set and nothing is read back.
    EXPECT_EQ(Programmed().divider, 10u);
    EXPECT_EQ(z210sim::CallCount("Z210_SetAdcFreqDivider"), 1u) << "only the test's own call";
    EXPECT_EQ(z210sim::CallCount("Z210_SetAdcInterframeDelay"), 0u);
    EXPECT_EQ(z210sim::CallCount("Z210_GetAdcFreq"), 0u);
}

TEST_F(AdcDeviceSteps, EachRateFailureIsReportedOnceAndStopsThere) {
    const struct {
        const char* operation;
        RateOutcome outcome;
        std::string text;
        uint32_t dividersSent;
    } cases[] = {
        {"Z210_GetRefFreqValue", RateOutcome::NoReference, "Не могу получить значения опорной частоты!", 0},
        {"Z210_SetAdcFreqDivider", RateOutcome::DividerRefused,
         "Не могу установить требуемый делитель опорной частоты!", 1},
        {"Z210_SetAdcInterframeDelay", RateOutcome::DelayRefused,
         "Не могу установить значения межкадровой задержки!", 1},
        {"Z210_GetAdcFreq", RateOutcome::ReadBackFailed,
         "Не могу прочитаем реально установленные параметры работы АЦП!", 1},
    };
    for (const auto& c : cases) {
        Install(bench_);  // a fresh board: no faults, no calls counted
        Handle h;
        ASSERT_EQ(P210_Open(h, Board().serial.c_str()), 0);
        // Each case refuses one operation, in the order that ProgramAdcRate calls them.
        Fail(c.operation);
        const z210::AdcRateResult result = z210::ProgramAdcRate(h, 500.0, 1);
        EXPECT_EQ(result.outcome, c.outcome) << c.operation;
        EXPECT_EQ(result.message, (z210::AdcMessage{"Ошибка SetAdcRate()!", c.text})) << c.operation;
        // A missing reference stops before any divider is sent. Each later failure comes after
        // exactly one divider.
        EXPECT_EQ(z210sim::CallCount("Z210_SetAdcFreqDivider"), c.dividersSent) << c.operation;
        // The read-back is reached only when it is itself the refused step. Each earlier failure
        // stops before it.
        EXPECT_EQ(z210sim::CallCount("Z210_GetAdcFreq"), c.outcome == RateOutcome::ReadBackFailed ? 1u : 0u)
            << c.operation;
    }
}

}  // namespace
}  // namespace z210test
