// The main window's thread control and run state through its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <vector>

#include "Z210mainform.h"
#include "main_form_probe.h"
#include "dialog_recorder.h"
#include "dialogs.h"
#include "eventually.h"
#include "gui_wait.h"
#include "sim_library.h"
#include "ini_test_support.h"

namespace {

using z210test::U;

using z210test::Eventually;

// Paints the edit's text red (255, 0, 0) or black through its palette; the tests below show that a
// red text colour alone is what UpdateStartButton treats as an invalid entry.
void ShowInvalid(QLineEdit* edit, bool invalid) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, invalid ? QColor(255, 0, 0) : QColor(0, 0, 0));
    edit->setPalette(palette);
}

// Each test gets a freshly constructed main window with no bench installed, plus a recorder that
// catches every dialog it raises instead of showing it.
class MainFormBehaviour : public ::testing::Test {
protected:
    // Points the settings file into this test's own temporary folder, so no test reads or leaves
    // an ini file that another one sees.
    MainFormBehaviour() { form_.SetSettingsPath(dir_.filePath(QStringLiteral("Z210_Metr.ini"))); }
    // The body runs before the members are destroyed: the busy guard is cleared and any threads a
    // run started are stopped while the form still exists.
    ~MainFormBehaviour() override {
        form_.Busy().Clear();
        form_.StopThreads();
    }
    // sendEvent delivers the key press synchronously to the page control, so its handling is
    // complete when this returns and no keyboard focus is needed.
    void PressEscape() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(z210::Probe(form_).MainLMDPageControl(), &press);
    }

    // Members are built in this order and destroyed in reverse, so the folder and the recorder
    // exist before the form and outlive it.
    QTemporaryDir dir_;
    z210test::DialogRecorder recorder_;
    // A reference to the recorder's own list, so every dialog the form raises while a test runs
    // shows up here.
    std::vector<z210::DialogRequest>& dialogs_ = recorder_.dialogs;
    z210::TMainForm form_;
};

// The button needs at least one of the АЦП and ЦАП flags and no red edit. Ticking a flag updates
// it by itself, while a recoloured edit only counts after an explicit UpdateStartButton call.
TEST_F(MainFormBehaviour, StartButtonNeedsAFlagAndNoRedEdit) {
    EXPECT_FALSE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isEnabled());
    z210::Probe(form_).DacFlagLMDCheckBox()->setChecked(true);
    EXPECT_TRUE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isEnabled());
    ShowInvalid(z210::Probe(form_).DacFrames()[1]->SinusOffsetLMDEdit, true);
    form_.UpdateStartButton();
    EXPECT_FALSE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isEnabled());
    ShowInvalid(z210::Probe(form_).DacFrames()[1]->SinusOffsetLMDEdit, false);
    // A red edit on the multimeter side blocks the start just as a generator edit does.
    ShowInvalid(z210::Probe(form_).AdcRateLMDEdit(), true);
    form_.UpdateStartButton();
    EXPECT_FALSE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isEnabled());
    ShowInvalid(z210::Probe(form_).AdcRateLMDEdit(), false);
    z210::Probe(form_).DacFlagLMDCheckBox()->setChecked(false);
    EXPECT_FALSE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isEnabled());
    z210::Probe(form_).AdcFlagLMDCheckBox()->setChecked(true);
    EXPECT_TRUE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isEnabled());
    EXPECT_TRUE(dialogs_.empty());
}

// The flags change synchronously inside click(): both the acquisition and the generator thread
// flags are set even though only the ADC flag is ticked, and the busy guard is not left set.
TEST_F(MainFormBehaviour, OneClickStartsARunTheNextOnlyStopsIt) {
    z210::Probe(form_).AdcFlagLMDCheckBox()->setChecked(true);
    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    EXPECT_TRUE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isChecked());
    EXPECT_TRUE(z210::Probe(form_).Flags().MainThreadRunning);
    EXPECT_TRUE(z210::Probe(form_).Flags().DacThreadRunning);
    EXPECT_FALSE(form_.Busy().IsSet());
    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    EXPECT_FALSE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isChecked());
    EXPECT_FALSE(z210::Probe(form_).Flags().MainThreadRunning);
    EXPECT_FALSE(z210::Probe(form_).Flags().DacThreadRunning);

    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();  // a new run
    EXPECT_TRUE(z210::Probe(form_).Flags().MainThreadRunning);
    z210::Probe(form_).DacFlagLMDCheckBox()->setChecked(true);  // touching a flag stops the run
    EXPECT_FALSE(z210::Probe(form_).Flags().MainThreadRunning);
}

// Without an opened and configured device, the switch is undone back to page 0 and exactly one
// information dialog explains why.
TEST_F(MainFormBehaviour, PagesCannotBeSwitchedWithoutAConfiguredDevice) {
    z210::Probe(form_).MainLMDPageControl()->setCurrentIndex(1);
    EXPECT_EQ(z210::Probe(form_).MainLMDPageControl()->currentIndex(), 0);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, U("Внимание!!!"));
    EXPECT_EQ(dialogs_[0].text, U("Нет открытого модуля! Поэтому данная опция не доступна!"));
    EXPECT_EQ(dialogs_[0].kind, z210::DialogKind::Information);
    EXPECT_FALSE(form_.Busy().IsSet());

    // Enumerate, Open(0) and Configure together make the device usable; the switch then sticks and
    // the dialog count stays at one.
    z210sim::InstallBench(z210sim::DefaultBench());  // a configured device
    form_.Session().Enumerate();
    ASSERT_EQ(form_.Session().Open(0), Z210_OK);
    ASSERT_EQ(form_.Session().Configure(), z210::ConfigureFailure::None);
    z210::Probe(form_).MainLMDPageControl()->setCurrentIndex(1);
    EXPECT_EQ(z210::Probe(form_).MainLMDPageControl()->currentIndex(), 1);
    EXPECT_EQ(dialogs_.size(), 1u);
}

// Escape has three outcomes: while the busy guard is held it only clears the guard, while the init
// thread runs it does nothing, and otherwise it stops the run.
TEST_F(MainFormBehaviour, EscapeWhileBusyOnlyClearsTheGuardAndStopsARunOtherwise) {
    z210::Probe(form_).AdcFlagLMDCheckBox()->setChecked(true);
    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    ASSERT_TRUE(z210::Probe(form_).Flags().MainThreadRunning);
    z210::Probe(form_).Flags().RunEnded = false;  // the acquisition thread marks a run as going on

    {
        // The guard is scoped so that its end comes after Escape has already cleared it; the run
        // is checked as still going after the scope.
        const z210::BusyGuard busy(form_.Busy());
        PressEscape();
        EXPECT_FALSE(form_.Busy().IsSet());
    }
    EXPECT_TRUE(z210::Probe(form_).Flags().MainThreadRunning);
    z210::Probe(form_).Flags().InitThreadRunning = true;
    PressEscape();
    EXPECT_TRUE(z210::Probe(form_).Flags().MainThreadRunning);
    z210::Probe(form_).Flags().InitThreadRunning = false;

    PressEscape();
    EXPECT_FALSE(z210::Probe(form_).Flags().MainThreadRunning);
}

// Discovery first resets the displays to dashes (six for the rate, eight for a channel value) and
// posts its request, which is why the launch permission is false right after the click and only
// returns once the init thread has finished.
TEST_F(MainFormBehaviour, FindDeviceResetsTheChannelAreaAndAsksForADiscovery) {
    z210::Probe(form_).AdcRateLMDEdit()->setText(QStringLiteral("500.0"));
    z210::Probe(form_).AdcFrames()[3]->Value1LMDEdit->setText(QStringLiteral("1.23"));
    z210::Probe(form_).FindDeviceLMDButton()->click();
    EXPECT_EQ(z210::Probe(form_).AdcRateLMDEdit()->text(), QStringLiteral("------"));
    EXPECT_EQ(z210::Probe(form_).AdcFrames()[3]->Value1LMDEdit->text(), QStringLiteral("--------"));
    EXPECT_FALSE(z210::Probe(form_).Flags().InitLaunchAllowed);  // the request is posted
    EXPECT_TRUE(Eventually([&] { return z210::Probe(form_).Flags().InitLaunchAllowed.load() && !z210::Probe(form_).Flags().InitThreadRunning; }));
}

// Closing while busy leaves the run alone; the window is shown again so the second close runs the
// full path, which stops the run and leaves no busy guard behind.
TEST_F(MainFormBehaviour, ClosingWhileBusySkipsTheStopAndClosingOtherwiseStopsTheRun) {
    z210::Probe(form_).AdcFlagLMDCheckBox()->setChecked(true);
    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    {
        const z210::BusyGuard busy(form_.Busy());
        form_.close();
        EXPECT_TRUE(z210::Probe(form_).Flags().MainThreadRunning);
    }
    form_.show();
    form_.close();
    EXPECT_FALSE(z210::Probe(form_).Flags().MainThreadRunning);
    EXPECT_FALSE(form_.Busy().IsSet());
}

// With no handle, closing makes neither library call. Once Enumerate has created a handle and a
// save has left its file object, closing frees both and calls Z210_Close and Z210_Free exactly
// once each.
TEST_F(MainFormBehaviour, ClosingReleasesTheDeviceOnceAndMakesNoCallWithoutOne) {
    z210sim::InstallBench(z210sim::DefaultBench());
    form_.show();
    form_.close();
    EXPECT_EQ(z210sim::CallCount("Z210_Close") + z210sim::CallCount("Z210_Free"), 0u);

    form_.Session().Enumerate();  // creates the handle and opens nothing
    ASSERT_NE(form_.Session().Handle(), nullptr);
    z210::Probe(form_).SaveCurrentSettings()->trigger();  // a save leaves its file object
    ASSERT_TRUE(z210::Probe(form_).Saving().HoldsFile());
    form_.show();
    form_.close();
    EXPECT_EQ(form_.Session().Handle(), nullptr);
    EXPECT_FALSE(z210::Probe(form_).Saving().HoldsFile());
    EXPECT_EQ(z210sim::CallCount("Z210_Close"), 1u);
    EXPECT_EQ(z210sim::CallCount("Z210_Free"), 1u);
}

}  // namespace
