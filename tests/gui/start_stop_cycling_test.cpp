// Start/stop cycles of runs with ADC and DAC through the real window on the unpaced simulated
// bench: every stop ends its run, the device is left with its streams off, no dialog appears, and
// a run after the cycles still measures. The long version is bench/metr_run_figures --cycles.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <string>

#include "decimal_text.h"
#include "start_stop_cycles.h"
#include "window_on_bench.h"

namespace {

class StartStopCycling : public z210test::WindowOnBench {};

TEST_F(StartStopCycling, EveryStopEndsItsRunAndLeavesTheDeviceReady) {
    std::string settings = z210test::kAdcAndDacSettings;
    settings += z210test::kShortRecordSetting;
    WriteSettings(settings.c_str());
    ASSERT_TRUE(RunInit(true));
    const z210test::CycleOutcome outcome = z210test::CycleRuns(form_, dialogs_, {20, 300, 210, {}});
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.cycles, 20);
    EXPECT_GT(outcome.recordsBeforeStop, 0) << "some runs measured before their stop";
    EXPECT_LT(outcome.recordsBeforeStop, outcome.cycles) << "some were stopped before their first record";

    // The last cycle left the window and the device ready for a run that measures: input 3 carries
    // 0.1 V, shown as its DC value in mV.
    QLineEdit* dc = z210::Probe(form_).AdcFrames()[2]->Value2LMDEdit;
    dc->setText(QStringLiteral("x"));
    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    ASSERT_TRUE(z210test::WaitFor([&] { return dc->text() != QStringLiteral("x") && !dc->text().isEmpty(); },
                                  z210test::kStopLimitMs));
    EXPECT_NEAR(z210::ParseDecimal<double>(dc->text().toStdString()).value_or(0), 100.0, 0.5);
    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    EXPECT_TRUE(z210test::WaitFor([&] { return z210::Probe(form_).Flags().RunEnded.load(); }, z210test::kStopLimitMs));
    EXPECT_TRUE(dialogs_.empty());
}

}  // namespace
