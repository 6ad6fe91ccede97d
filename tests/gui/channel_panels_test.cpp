// The ADC and DAC channel panels as built: names, texts, items, sizes and the panel operations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "adc/ui/Z210adcchannelpanel.h"
#include "dac/ui/Z210dacchannelpanel.h"
#include "ini_test_support.h"

namespace {

// Returns every item's text in order, for comparing a combo box's whole list.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

using z210test::U;

// ADC panels for channel indices 0 and 9. The caption is 1-based, and a single digit is padded
// with an extra space so both captions are the same length.
TEST(AdcChannelPanel, CarriesItsControlsTextsAndItems) {
    QWidget container;
    z210::TZ210AdcChannelFrame first(&container, 0), tenth(&container, 9);
    EXPECT_EQ(first.ChannelNumberLMDCheckBox->text(), U("Канал  1"));
    EXPECT_EQ(tenth.ChannelNumberLMDCheckBox->text(), U("Канал 10"));
    EXPECT_EQ(tenth.ChannelIndex, 9);
    EXPECT_EQ(first.AppActive, 0u);
    // Six input ranges, from 10 V down to 0.2 V, in the order the range index counts them.
    EXPECT_EQ(Items(first.InputRangeLMDComboBox),
              (QStringList{U("  10B "), U("   5B"), U("   2B"), U("   1B"), U(" 0.5B"), U(" 0.2B")}));
    EXPECT_EQ(Items(first.ParTypeLMDComboBox), (QStringList{U("     DC"), U("     AC"), U(" AC+DC")}));
    for (const char* name : {"Z210AdcChannelLMDSimplePanel", "ChannelNumberLMDCheckBox", "InputRangeLMDComboBox",
                             "ParTypeLMDComboBox", "Value1LMDEdit", "Value2LMDEdit", "Value1LabLMDLabel",
                             "Value2LabLMDLabel"})
        EXPECT_NE(first.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_TRUE(first.Value1LMDEdit->isReadOnly());
    EXPECT_EQ(first.Value1LMDEdit->alignment(), Qt::AlignCenter);
    // A freshly built panel takes its class's inner width and height constants.
    EXPECT_EQ(first.width(), z210::TZ210AdcChannelFrame::kInnerWidth);
    EXPECT_EQ(first.height(), z210::TZ210AdcChannelFrame::kInnerHeight);
}

// Sets a checked box, a range, a value and a unit label, then checks that Reset clears each one.
// Combo boxes go to index −1 (no selection) and value edits to dashes.
TEST(AdcChannelPanel, ResetAndEnableOperations) {
    QWidget container;
    z210::TZ210AdcChannelFrame panel(&container, 3);
    panel.ChannelNumberLMDCheckBox->setChecked(true);
    panel.InputRangeLMDComboBox->setCurrentIndex(2);
    panel.Value1LMDEdit->setText(QStringLiteral("12.5"));
    panel.Value2LabLMDLabel->setText(U("кГц"));
    panel.Reset();
    EXPECT_FALSE(panel.ChannelNumberLMDCheckBox->isChecked());
    EXPECT_EQ(panel.InputRangeLMDComboBox->currentIndex(), -1);
    EXPECT_EQ(panel.ParTypeLMDComboBox->currentIndex(), -1);
    EXPECT_EQ(panel.Value1LMDEdit->text(), QStringLiteral("--------"));
    EXPECT_EQ(panel.Value2LMDEdit->text(), QStringLiteral("--------"));
    EXPECT_TRUE(panel.Value2LabLMDLabel->text().isEmpty());

    // DisableWholePanel reaches the check box and labels. DisableChannelControls leaves the check
    // box so the channel can still be switched on.
    panel.DisableWholePanel();
    EXPECT_FALSE(panel.ChannelNumberLMDCheckBox->isEnabled());
    EXPECT_FALSE(panel.Value1LabLMDLabel->isEnabled());
    panel.EnableWholePanel();
    panel.DisableChannelControls();
    EXPECT_TRUE(panel.ChannelNumberLMDCheckBox->isEnabled());  // the check box is not touched
    EXPECT_FALSE(panel.InputRangeLMDComboBox->isEnabled());
    EXPECT_FALSE(panel.Value2LMDEdit->isEnabled());
    panel.EnableChannelControls();
    EXPECT_TRUE(panel.ParTypeLMDComboBox->isEnabled());
}

TEST(DacChannelPanel, CarriesItsControlsTextsAndItems) {
    QWidget container;
    // DAC panel for index 1. Unlike the ADC caption, a single digit gets one space.
    z210::TZ210DacChannelFrame panel(&container, 1);
    EXPECT_EQ(panel.ChannelNumberLMDCheckBox->text(), U("Канал 2"));
    EXPECT_EQ(Items(panel.SignalTypeLMDComboBox), (QStringList{U(" Постоянный"), U(" Синусоидальный")}));
    EXPECT_EQ(panel.SignalTypeLabLMDLabel->text(), U("Тип сигнала"));
    EXPECT_EQ(panel.SinusAmplitudeLabLMDLabel->text(), U("Напряжение, В:"));
    EXPECT_EQ(panel.SinusFrequencyLabLMDLabel->text(), U("Частота, кГц:"));
    EXPECT_EQ(panel.SinusOffsetLabLMDLabel->text(), U("Смещение, В:"));
    EXPECT_EQ(panel.ConstAmplitudeLabLMDLabel->text(), U("Напряжение, В:"));
    EXPECT_EQ(panel.SinusParsLMDGroupBox->title(), U("Параметры сигнала"));
    EXPECT_EQ(panel.ConstParsLMDGroupBox->title(), U("Параметры сигнала"));
    // The sine group is taller than the constant group (110 against 63 pixels) but starts at the
    // same place.
    EXPECT_EQ(panel.SinusParsLMDGroupBox->geometry(), QRect(2, 38, 289, 110));
    EXPECT_EQ(panel.ConstParsLMDGroupBox->geometry(), QRect(2, 38, 289, 63));
    EXPECT_EQ(panel.size(), QSize(307, 206));
    EXPECT_EQ(panel.Z210DacChannelLMDSimplePanel->geometry(), QRect(1, 1, 297, 185));
    // Every value edit starts with placeholder text, the Enter tooltip, the same size and tag 1.
    for (QLineEdit* edit : {panel.SinusAmplitudeLMDEdit, panel.SinusFrequencyLMDEdit, panel.SinusOffsetLMDEdit,
                            panel.ConstAmplitudeLMDEdit}) {
        EXPECT_EQ(edit->text(), QStringLiteral("CCCCCC"));
        EXPECT_EQ(edit->toolTip(), U("Для завершения ввода нажмите 'ENTER'"));
        EXPECT_EQ(edit->size(), QSize(107, 27));
        EXPECT_EQ(edit->property("tag").toInt(), 1);
    }
    // Initial field values as constructed: the upper limit −7.777, caret 1 and the busy flag
    // clear.
    EXPECT_EQ(panel.UpperLimit, -7.777);
    EXPECT_EQ(panel.SavedCaret, 1);
    EXPECT_FALSE(panel.Busy.IsSet());
}

TEST(DacChannelPanel, AnEditUnderTheMouseTakesTheFocusAndSelectsItsText) {
    QWidget window;
    z210::TZ210DacChannelFrame panel(&window, 0);
    // Choosing the sine type and calling its change handler directly, so the offset edit belongs
    // to the shown group.
    panel.SignalTypeLMDComboBox->setCurrentIndex(1);
    panel.SignalTypeLMDComboBoxChange();
    window.show();
    window.activateWindow();
    // Focus can only be taken in an active window, so the test waits for it before sending the
    // event.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* edit = panel.SinusOffsetLMDEdit;
    edit->setText(QStringLiteral("1.250"));
    // A synthetic Enter event, as when the mouse enters the edit, makes it take the focus and
    // select its whole text.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1.250"));
}

}  // namespace
