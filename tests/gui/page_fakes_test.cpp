// The two pages on their own, each against a fake window and a fake run coordinator: their rules
// hold without a whole TMainForm, and they reach the other page only through the run's interface.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <optional>
#include <vector>

#include "adc/ui/multimeter_page.h"
#include "dac/ui/generator_page.h"
#include "dialog_recorder.h"
#include "led_widget.h"

namespace {

// A window with no device: it counts what the pages ask of it.
class FakeWindow : public z210::MultimeterWindow, public z210::GeneratorWindow {
public:
    z210::BusyState& Busy() override { return busy; }
    void StopThreads() override { ++stops; }
    void UpdateStartButton() override { ++startButtonUpdates; }
    void SetControlsEnabled(QWidget* container, bool enabled) override { container->setEnabled(enabled); }
    Z210_HANDLE DeviceHandle() const override { return nullptr; }
    std::array<z210::CoefPair, 6> WorkingAdcCoefs() const override { return {}; }
    bool DeviceHasDac() const override { return hasDac; }
    std::string DeviceSerial() const override { return "FAKE"; }
    QString SettingsFilePath() const override { return QStringLiteral("/fake/Z210_Metr.ini"); }

    z210::BusyState busy;
    int stops = 0;
    int startButtonUpdates = 0;
    bool hasDac = false;
};

// The run coordinator's side of the pages, recorded.
class FakeRun : public z210::MultimeterRun, public z210::GeneratorRun {
public:
    void SetAdcFlag(bool checked) override { adcFlags.push_back(checked); }
    void CaptureGenerator(z210::InstrumentConfig&) const override {}
    double DacRateHz() const override { return 0; }
    void ShowDacRate(double dacFreq) override { shownDacRate = dacFreq; }
    void SetDacFlag(bool checked) override { dacFlags.push_back(checked); }
    void RunStarted(const z210::RunDescription&) override {}
    void TakeRecord(const z210::Record&) override {}
    void MeasuredRunEnded() override {}

    std::vector<bool> adcFlags, dacFlags;
    std::optional<double> shownDacRate;
};

class PagesOnFakes : public ::testing::Test {
protected:
    PagesOnFakes()
        : multimeter_(window_, run_, &tabs_, {&start_, &adcFlag_, &adcLed_}),
          generator_(window_, run_, &tabs_, &dacFlag_) {}

    z210test::DialogRecorder recorder_;
    FakeWindow window_;
    FakeRun run_;
    QTabWidget tabs_;
    QPushButton start_;
    QCheckBox adcFlag_, dacFlag_;
    z210::LedWidget adcLed_;
    z210::MultimeterPage multimeter_;
    z210::GeneratorPage generator_;
};

TEST_F(PagesOnFakes, EachPageBuildsItsOwnTabAndControls) {
    ASSERT_EQ(tabs_.count(), 2);
    EXPECT_EQ(tabs_.tabText(0), QStringLiteral("Мультиметр"));
    EXPECT_EQ(tabs_.tabText(1), QStringLiteral("Генератор"));
    EXPECT_EQ(tabs_.widget(0), multimeter_.Controls().MultimeterLMDTabSheet);
    EXPECT_EQ(tabs_.widget(1), generator_.Controls().DacsLMDTabSheet);
    for (const z210::TZ210AdcChannelFrame* panel : multimeter_.Controls().AdcFrames) {
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(multimeter_.Controls().AdcIndividualParsLMDSimplePanel->isAncestorOf(panel));
    }
    for (const z210::TZ210DacChannelFrame* panel : generator_.Controls().DacFrames)
        EXPECT_TRUE(generator_.Controls().DacLMDSimplePanel->isAncestorOf(panel));
    EXPECT_EQ(multimeter_.Controls().AverageDividerLMDComboBox->count(), 128);
    EXPECT_EQ(multimeter_.Controls().AdcRateLMDEdit->text(), QStringLiteral("------"));
}

// A handler that changes what a run uses stops the run threads first, and none runs while the
// window is busy; the guard is back as it was after the handler, also when it was set before.
TEST_F(PagesOnFakes, HandlersStopTheRunOnceAndNoneRunsWhileBusy) {
    QComboBox* mode = multimeter_.Controls().InputConnectionModeLMDComboBox;
    mode->setCurrentIndex(1);
    EXPECT_EQ(window_.stops, 1);
    EXPECT_FALSE(window_.busy.IsSet());

    {
        const z210::BusyGuard busy(window_.busy);
        mode->setCurrentIndex(0);
        multimeter_.AllParTypeLMDComboBoxChange();
        generator_.GeneratorSignalTypeChange(generator_.Controls().DacFrames[0]->SignalTypeLMDComboBox);
        EXPECT_TRUE(window_.busy.IsSet());
    }
    EXPECT_EQ(window_.stops, 1);
    EXPECT_FALSE(window_.busy.IsSet());
}

// Loading reaches "АЦП" and "ЦАП" through the run, never through the window or the other page.
TEST_F(PagesOnFakes, LoadingSetsTheFlagsThroughTheRun) {
    z210::settings::DeviceSettings device;
    device.adcEnabled = true;
    device.dacEnabled = true;
    ASSERT_TRUE(multimeter_.ReadAdcSettings(device));
    EXPECT_EQ(run_.adcFlags, std::vector<bool>{true});

    window_.hasDac = false;  // no DAC: the flag is cleared whatever the file says
    ASSERT_TRUE(generator_.InitDacsTabSheet(device));
    EXPECT_EQ(run_.dacFlags, std::vector<bool>{false});
    EXPECT_EQ(generator_.Controls().DacRateLMDLabel->text(), QStringLiteral("?????"));
    EXPECT_TRUE(generator_.EntriesConfirmed());
    EXPECT_FALSE(window_.busy.IsSet());
}

}  // namespace
