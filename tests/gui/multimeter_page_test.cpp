// The "Мультиметр" page in the real window on the simulated bench: loading from the settings file,
// the group and panel handlers, the ADC frequency and averaging, read back from what the device
// was told.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "entry_state.h"
#include "number_text.h"
#include "window_on_bench.h"

namespace {

using z210test::U;

// The key under which the simulator keeps this board's programmed ADC state; every read-back below
// goes through ProgrammedAdc with it.
const std::string kBoard = "21040517";

// Builds on WindowOnBench, which supplies form_, dialogs_, WriteSettings and RunInit. The tests
// act on the window's widgets, then read the results back from what the simulated device was
// programmed with, not from the window.
class MultimeterPage : public z210test::WindowOnBench {
protected:
    // The (logical, physical) pairs of the table the device holds, and its averaging.
    static std::vector<std::pair<uint32_t, uint32_t>> Table() {
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        // The pairs are indexed by the logical number l. Physical numbers are zero-based: checking
        // panels 3, 7 and 20 yields {0,2}, {1,6}, {2,19}.
        const auto adc = z210sim::ProgrammedAdc(kBoard);
        // A board that was never programmed gives an empty list, so size assertions fail instead
        // of dereferencing nothing.
        if (!adc) return pairs;
        for (size_t l = 0; l < adc->table.size(); ++l) pairs.emplace_back(static_cast<uint32_t>(l), adc->table[l].physical);
        return pairs;
    }
    // Unlike Table, Divider dereferences without a check, so it is called only after RunInit has
    // programmed the device.
    static uint32_t Divider() { return z210sim::ProgrammedAdc(kBoard)->divider; }
    // Averaging reads the first table entry, so it also needs a non-empty table.
    static uint32_t Averaging() { return z210sim::ProgrammedAdc(kBoard)->table.front().averaging; }

    // Channel numbers are 1-based, as on the panels, and map to the zero-based AdcFrames index.
    // Only 1..32 are valid.
    z210::TZ210AdcChannelFrame* Panel(int channel) { return z210::Probe(form_).AdcFrames()[static_cast<size_t>(channel - 1)]; }
    // setChecked runs the panel's handler, which reprograms the device's table at once, so Table()
    // can be read straight after.
    void Check(int channel, bool checked) { Panel(channel)->ChannelNumberLMDCheckBox->setChecked(checked); }
    // Typing alone only marks the entry unconfirmed. Return is what confirms it and programs the
    // divider, so clearing first makes the whole text the new entry.
    void EnterRate(const char* text) {
        z210::Probe(form_).AdcRateLMDEdit()->clear();
        QTest::keyClicks(z210::Probe(form_).AdcRateLMDEdit(), QString::fromLatin1(text));
        QTest::keyClick(z210::Probe(form_).AdcRateLMDEdit(), Qt::Key_Return);
    }
    // Texts and enabled states of a panel's value fields: value 1, its unit, value 2, its unit.
    QStringList Fields(int channel) {
        const z210::TZ210AdcChannelFrame* p = Panel(channel);
        // Each field becomes "+" or "-" for enabled or disabled, followed by its text. A lone "-"
        // is a disabled, empty label.
        const auto state = [](const QWidget* w, const QString& text) { return (w->isEnabled() ? "+" : "-") + text; };
        return {state(p->Value1LMDEdit, p->Value1LMDEdit->text()), state(p->Value1LabLMDLabel, p->Value1LabLMDLabel->text()),
                state(p->Value2LMDEdit, p->Value2LMDEdit->text()), state(p->Value2LabLMDLabel, p->Value2LabLMDLabel->text())};
    }
};

TEST_F(MultimeterPage, TheDefaultFileLoadsThePageAndProgramsTheDevice) {
    ASSERT_TRUE(RunInit(true));
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_EQ(z210::Probe(form_).ComputationModeLabLMDLabel()->text(), U("fft"));
    EXPECT_EQ(z210::Probe(form_).AmplitudeTypeLabLMDLabel()->text(), U("rms"));
    EXPECT_EQ(z210::Probe(form_).InputConnectionModeLMDComboBox()->currentIndex(), 1);
    EXPECT_EQ(z210::Probe(form_).AllChannelsLMDCheckBox()->checkState(), Qt::Checked);
    EXPECT_EQ(z210::Probe(form_).AllInputRangeLMDComboBox()->currentIndex(), 0);
    EXPECT_EQ(z210::Probe(form_).AllParTypeLMDComboBox()->currentIndex(), 2);
    EXPECT_TRUE(z210::Probe(form_).AdcFlagLMDCheckBox()->isChecked());
    // In the default connection mode only inputs 1..16 can be used, so the rest are both unchecked
    // and disabled.
    for (int channel = 1; channel <= 32; ++channel) {
        EXPECT_EQ(Panel(channel)->ChannelNumberLMDCheckBox->isChecked(), channel <= 16) << channel;
        EXPECT_EQ(Panel(channel)->ChannelNumberLMDCheckBox->isEnabled(), channel <= 16) << channel;
    }
    EXPECT_EQ(Fields(1), (QStringList{U("+--------"), U("+мВ"), U("+--------"), U("+мВ")}));
    ASSERT_EQ(Table().size(), 16u);
    // With every one of the 16 channels checked, logical and physical numbers coincide up to the
    // last entry, 15 to 15.
    EXPECT_EQ(Table()[15], std::make_pair(15u, 15u));
    EXPECT_EQ(z210sim::ProgrammedAdc(kBoard)->table[0].mode, 1u);
    EXPECT_EQ(Divider(), 4u);
    EXPECT_EQ(z210::Probe(form_).AdcRateLMDEdit()->text(), U("500.0"));
    // The frame rate is the ADC rate shared by the 16 table entries: 500 / 16 = 31.25, formatted
    // with the "0.0" pattern.
    EXPECT_EQ(z210::Probe(form_).KadrRateLMDLabel()->text(), z210::FormatFloat(QStringLiteral("0.0"), 500.0 / 16));
    EXPECT_FALSE(z210::IsEntryUnconfirmed(z210::Probe(form_).AdcRateLMDEdit()));
    EXPECT_TRUE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isEnabled());
}

TEST_F(MultimeterPage, FileStatesOfTheGroupBoxAndChannelsLoadByMode) {
    // The same file is loaded in both connection modes. In mode 1 the group box's 1 wins over a
    // panel's own 0; in mode 0 each panel keeps its own value.
    for (const char* mode : {"0", "1"}) {
        // A group range of -1 means no common range, so panel 5's own range 3 survives loading.
        WriteSettings((std::string("[Устройство Z210]\nАЦП. Управление режимом подключения каналов=") + mode +
                       "\nАЦП. Групповое управление каналами=1\nАЦП. Управление каналом 2=0\n"
                       "АЦП. Управление каналом 20=0\nАЦП. Групповое управление входным диапазоном=-1\n"
                       "АЦП. Управление входным диапазоном канала 5=3\nАЦП. Частота работы, кГц=0.5\n")
                          .c_str());
        ASSERT_TRUE(RunInit(true));
        const bool differential = mode[0] == '1';
        EXPECT_EQ(z210::Probe(form_).AllChannelsLMDCheckBox()->checkState(), differential ? Qt::Checked : Qt::PartiallyChecked) << mode;
        EXPECT_EQ(Panel(2)->ChannelNumberLMDCheckBox->isChecked(), differential) << mode;
        EXPECT_EQ(Panel(20)->ChannelNumberLMDCheckBox->isChecked(), false) << mode;
        // Input 21 lies beyond 16, so it is checked only in mode 0, where all 32 inputs are
        // usable.
        EXPECT_EQ(Panel(21)->ChannelNumberLMDCheckBox->isChecked(), !differential) << mode;
        EXPECT_EQ(Panel(5)->InputRangeLMDComboBox->currentIndex(), 3) << mode;
        EXPECT_EQ(z210::Probe(form_).AllInputRangeLMDComboBox()->currentIndex(), -1) << mode;
        EXPECT_EQ(z210::Probe(form_).AdcRateLMDEdit()->text(), U("500.0")) << mode;  // below 1 kHz: 500 kHz
        // Indeterminate is not checked: the table holds the checked channels only.
        EXPECT_EQ(Table().size(), differential ? 16u : 30u) << mode;
    }
}

TEST_F(MultimeterPage, TheChannelTableFollowsTheChannelsAndTheGroupBox) {
    ASSERT_TRUE(RunInit(true));
    z210::Probe(form_).InputConnectionModeLMDComboBox()->setCurrentIndex(0);
    z210::Probe(form_).AllChannelsLMDCheckBox()->setCheckState(Qt::Unchecked);
    // With the group box unchecked, the table left from init is not replaced, so it still holds 16
    // entries.
    EXPECT_TRUE(Table().size() == 16u);  // nothing checked: nothing sent
    for (int channel : {3, 7, 20}) Check(channel, true);
    EXPECT_EQ(Table(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {1, 6}, {2, 19}}));
    EXPECT_EQ(z210::Probe(form_).AllChannelsLMDCheckBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(z210sim::ProgrammedAdc(kBoard)->table[0].mode, 0u);
    EXPECT_TRUE(dialogs_.empty());

    // The mode switch changes only the tri-state. Each panel keeps its own check, so panels 3 and
    // 7 stay checked while panel 20 is disabled.
    z210::Probe(form_).InputConnectionModeLMDComboBox()->setCurrentIndex(1);  // indeterminate becomes checked
    EXPECT_EQ(z210::Probe(form_).AllChannelsLMDCheckBox()->checkState(), Qt::Checked);
    EXPECT_FALSE(Panel(20)->ChannelNumberLMDCheckBox->isEnabled());
    Check(7, false);
    EXPECT_EQ(z210::Probe(form_).AllChannelsLMDCheckBox()->checkState(), Qt::PartiallyChecked);
    // After unchecking 7, only panel 3 is left; panel 20 is no longer counted in mode 1.
    EXPECT_EQ(Table(), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}}));
    // An unchecked panel disables all four fields. The value edits keep their dashes and the unit
    // labels are emptied.
    EXPECT_EQ(Fields(7), (QStringList{U("---------"), U("-"), U("---------"), U("-")}));

    z210::Probe(form_).AllChannelsLMDCheckBox()->setCheckState(Qt::Checked);
    EXPECT_EQ(Table().size(), 16u);
    for (int channel = 1; channel <= 32; ++channel)
        EXPECT_EQ(Panel(channel)->ChannelNumberLMDCheckBox->isChecked(), channel <= 16) << channel;

    // Setting the group range writes every panel's combo box, so a differing panel is what later
    // turns the group back to -1.
    z210::Probe(form_).AllInputRangeLMDComboBox()->setCurrentIndex(4);  // every panel, the inactive ones too
    EXPECT_EQ(Panel(32)->InputRangeLMDComboBox->currentIndex(), 4);
    Panel(3)->InputRangeLMDComboBox->setCurrentIndex(1);
    EXPECT_EQ(z210::Probe(form_).AllInputRangeLMDComboBox()->currentIndex(), -1);
    // Panel ranges reach the device only when the table is programmed again, so the group box is
    // toggled off and on.
    z210::Probe(form_).AllChannelsLMDCheckBox()->setCheckState(Qt::Unchecked);
    z210::Probe(form_).AllChannelsLMDCheckBox()->setCheckState(Qt::Checked);  // the table carries the ranges now
    // Table entry 2 is panel 3 with its own range 1; entry 3 is panel 4, still at the group's 4.
    EXPECT_EQ(z210sim::ProgrammedAdc(kBoard)->table[2].range, 1u);
    EXPECT_EQ(z210sim::ProgrammedAdc(kBoard)->table[3].range, 4u);
}

TEST_F(MultimeterPage, TheTypeRulesDependOnTheMethod) {
    // Loads the sum calculation method with data input enabled, which is the case whose AC rule
    // hides the second value.
    WriteSettings("[Устройство Z210]\nАЦП. Метод расчёта измеряемых величин=sum\nАЦП. Управление вводом данных=1\n");
    ASSERT_TRUE(RunInit(true));
    Panel(1)->ParTypeLMDComboBox->setCurrentIndex(1);  // AC by the sum method: no frequency
    EXPECT_EQ(Fields(1), (QStringList{U("+--------"), U("+мВ"), U("---------"), U("-")}));
    // One panel differing from the rest leaves the group type combo box at -1, the mixed state.
    EXPECT_EQ(z210::Probe(form_).AllParTypeLMDComboBox()->currentIndex(), -1);
    Check(1, false);
    Check(1, true);  // the check box applies the checked rule: AC shows its frequency field
    EXPECT_EQ(Fields(1), (QStringList{U("+--------"), U("+мВ"), U("+--------"), U("+кГц")}));
    z210::Probe(form_).AllParTypeLMDComboBox()->setCurrentIndex(0);
    // Choosing group type 0 rewrites panel 1's type as well and hides its second value again.
    EXPECT_EQ(Fields(1), (QStringList{U("+--------"), U("+мВ"), U("---------"), U("-")}));
    EXPECT_EQ(Panel(1)->ParTypeLMDComboBox->currentIndex(), 0);
}

TEST_F(MultimeterPage, TheRateFieldTakesNumbersAndEnterProgramsTheDivider) {
    ASSERT_TRUE(RunInit(true));
    QTest::keyClicks(z210::Probe(form_).AdcRateLMDEdit(), QStringLiteral("abc"));
    // The rate field's validator rejects letters, so the confirmed text and state stay as they
    // were.
    EXPECT_EQ(z210::Probe(form_).AdcRateLMDEdit()->text(), U("500.0"));  // letters have no effect
    EXPECT_FALSE(z210::IsEntryUnconfirmed(z210::Probe(form_).AdcRateLMDEdit()));
    QTest::keyClicks(z210::Probe(form_).AdcRateLMDEdit(), QStringLiteral("1"));
    EXPECT_TRUE(z210::IsEntryUnconfirmed(z210::Probe(form_).AdcRateLMDEdit()));
    // While the rate entry is unconfirmed, a run cannot be started.
    EXPECT_FALSE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isEnabled());

    // Averaging is the combo index plus one. The divider is raised to 8 from the rate in the edit,
    // even though that entry is still unconfirmed.
    z210::Probe(form_).AverageDividerLMDComboBox()->setCurrentIndex(7);  // averaging 8; the red entry is used
    EXPECT_EQ(Divider(), 8u);
    EXPECT_TRUE(z210::IsEntryUnconfirmed(z210::Probe(form_).AdcRateLMDEdit()));
    EnterRate("500");  // divider 4 < 8: the averaging drops to 4
    EXPECT_EQ(z210::Probe(form_).AverageDividerLMDComboBox()->currentText(), U("    4"));
    EXPECT_EQ(Divider(), 4u);
    EXPECT_FALSE(z210::IsEntryUnconfirmed(z210::Probe(form_).AdcRateLMDEdit()));
    EXPECT_TRUE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isEnabled());
    z210::Probe(form_).AllChannelsLMDCheckBox()->setCheckState(Qt::Unchecked);
    z210::Probe(form_).AllChannelsLMDCheckBox()->setCheckState(Qt::Checked);
    // Averaging reaches the table only when it is programmed again, hence the off-and-on toggle
    // before reading it.
    EXPECT_EQ(Averaging(), 4u);

    z210::Probe(form_).AverageDividerLMDComboBox()->setCurrentIndex(127);  // averaging 128 raises the divider
    EXPECT_EQ(Divider(), 128u);
    // Divider 4 gave 500 kHz, so the reference is 2000 kHz. Raising the divider to 128 gives 2000
    // / 128 = 15.625, shown as "15.6".
    EXPECT_EQ(z210::Probe(form_).AdcRateLMDEdit()->text(), U("15.6"));
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(MultimeterPage, RateEntriesThatCannotBeProgrammedSayWhyAndSendNothing) {
    ASSERT_TRUE(RunInit(true));
    struct Case {
        const char* entry;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"0.001", "Ошибка SetAdcRate()!", "Делитель опорной частоты превылил максимально допустимиое значение!"},
        {"-", "Ошибка AdcRateLMDEditKeyPress()!!!", "Обнаружена ошибка преобразования строки в число."},
        {"1..2", "Ошибка AdcRateLMDEditKeyPress()!!!", "Обнаружена ошибка преобразования строки в число."},
        {"0", "Ошибка AdcRateLMDEditKeyPress()!!!", "Обнаружена ошибка преобразования строки в число."},
    };
    for (const Case& c : cases) {
        // Each case starts from a confirmed 500 with divider 4, so both the call count and the
        // divider have a known baseline.
        EnterRate("500");
        const uint32_t calls = z210sim::CallCount("Z210_SetAdcFreqDivider");
        dialogs_.clear();
        EnterRate(c.entry);
        // Exactly one dialog is shown per rejected entry, and no divider call is made.
        ASSERT_EQ(dialogs_.size(), 1u) << c.entry;
        EXPECT_EQ(dialogs_[0].caption, U(c.caption)) << c.entry;
        EXPECT_EQ(dialogs_[0].text, U(c.text)) << c.entry;
        EXPECT_EQ(z210sim::CallCount("Z210_SetAdcFreqDivider"), calls) << c.entry;
        EXPECT_EQ(Divider(), 4u) << c.entry;
        // An entry that is no number stays red; one the device cannot take was confirmed.
        EXPECT_EQ(z210::IsEntryUnconfirmed(z210::Probe(form_).AdcRateLMDEdit()), std::string(c.caption).ends_with("!!!")) << c.entry;
    }
}

// Each device failure of programming the table and the frequency is shown once, and the
// frequency displays show "------".
TEST_F(MultimeterPage, EachDeviceFailureIsShownOnce) {
    // Unchecking panel 16 reprograms both the table and the rate, so it reaches every operation
    // listed in the cases.
    ASSERT_TRUE(RunInit(true));
    struct Case {
        const char* operation;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"Z210_SetLChannelCount", "Ошибка SetControlTable()!", "Не могу установить кол-во логических каналов!"},
        {"Z210_SetLChannel", "Ошибка SetControlTable()!", "Не могу установить параметры 1 логического канала!"},
        {"Z210_GetRefFreqValue", "Ошибка SetAdcRate()!", "Не могу получить значения опорной частоты!"},
        {"Z210_SetAdcFreqDivider", "Ошибка SetAdcRate()!", "Не могу установить требуемый делитель опорной частоты!"},
        {"Z210_SetAdcInterframeDelay", "Ошибка SetAdcRate()!", "Не могу установить значения межкадровой задержки!"},
        {"Z210_GetAdcFreq", "Ошибка SetAdcRate()!", "Не могу прочитаем реально установленные параметры работы АЦП!"},
    };
    for (const Case& c : cases) {
        EnterRate("500");
        dialogs_.clear();
        // Makes each call to the named operation fail with the injected error until the faults are
        // cleared.
        z210sim::AddFault({c.operation, "", 0, z210sim::FaultRule::Action::Fail, Z210_ERR_INJECTED, 0});
        Check(16, false);
        // Faults are cleared before the assertions, so rechecking panel 16 at the end reprograms
        // cleanly and restores the 16-channel table for the next case.
        z210sim::ClearFaults();
        ASSERT_EQ(dialogs_.size(), 1u) << c.operation;
        EXPECT_EQ(dialogs_[0].caption, U(c.caption)) << c.operation;
        EXPECT_EQ(dialogs_[0].text, U(c.text)) << c.operation;
        // Only the two logical-channel operations belong to the table; all the others belong to
        // the rate.
        const bool tableFailed = std::string(c.operation).find("LChannel") != std::string::npos;
        // A failing table leaves the displays; a failing rate shows "------".
        EXPECT_EQ(z210::Probe(form_).KadrRateLMDLabel()->text() == U("------"), !tableFailed) << c.operation;
        Check(16, true);
    }
}

TEST_F(MultimeterPage, TurningTheAdcOffDisablesThePageAndOnRestoresEachPanel) {
    ASSERT_TRUE(RunInit(true));
    // Panel 4 is left unchecked so that turning the ADC back on can be seen restoring its own
    // state, not a blanket enable.
    Check(4, false);
    z210::Probe(form_).AdcFlagLMDCheckBox()->setChecked(false);
    EXPECT_FALSE(z210::Probe(form_).AllChannelsLMDCheckBox()->isEnabled());
    EXPECT_FALSE(Panel(1)->ChannelNumberLMDCheckBox->isEnabled());
    EXPECT_FALSE(z210::Probe(form_).AdcRateLMDEdit()->isEnabled());
    z210::Probe(form_).AdcFlagLMDCheckBox()->setChecked(true);
    EXPECT_TRUE(z210::Probe(form_).AllChannelsLMDCheckBox()->isEnabled());
    EXPECT_TRUE(Panel(1)->InputRangeLMDComboBox->isEnabled());
    EXPECT_TRUE(Panel(4)->ChannelNumberLMDCheckBox->isEnabled());
    // An unchecked panel gets its check box back but not its range, and input 17 stays disabled in
    // the default mode.
    EXPECT_FALSE(Panel(4)->InputRangeLMDComboBox->isEnabled());
    EXPECT_FALSE(Panel(17)->ChannelNumberLMDCheckBox->isEnabled());
}

TEST_F(MultimeterPage, HoveringSelectsANumberButNotThePlaceholder) {
    ASSERT_TRUE(RunInit(true));
    z210::TZ210AdcChannelFrame* panel = Panel(1);
    // Hover selection works only while AppActive is nonzero. The field first holds the placeholder
    // that init put there.
    panel->AppActive = 1;
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(panel->Value1LMDEdit, &enter);
    EXPECT_FALSE(panel->Value1LMDEdit->hasSelectedText());
    QApplication::sendEvent(panel->Value1LMDEdit, &leave);
    panel->Value1LMDEdit->setText(QStringLiteral("12.34"));
    QApplication::sendEvent(panel->Value1LMDEdit, &enter);
    EXPECT_EQ(panel->Value1LMDEdit->selectedText(), U("12.34"));
    QApplication::sendEvent(panel->Value1LMDEdit, &leave);
    EXPECT_FALSE(panel->Value1LMDEdit->hasSelectedText());
    // With AppActive at 0, hovering selects nothing even though the field now holds a number.
    panel->AppActive = 0;
    QApplication::sendEvent(panel->Value1LMDEdit, &enter);
    EXPECT_FALSE(panel->Value1LMDEdit->hasSelectedText());
}

}  // namespace
