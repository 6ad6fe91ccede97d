// The main window as its constructor leaves it, on a 1920 x 1080 screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QToolTip>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "Z210mainform.h"
#include "main_form_probe.h"
#include "ini_test_support.h"

namespace {

using z210test::U;

// Only a default-constructed window: no settings path, no bench and no device, so every check
// below sees the constructor's own state.
class MainForm : public ::testing::Test {
protected:
    z210::TMainForm form_;
};

// findChild searches recursively by object name, and streaming the name reports which control is
// missing. The texts are compared exactly, including their padding spaces.
TEST_F(MainForm, HasEveryNamedControlWithItsText) {
    for (const char* name :
         {"ModuleDetectionLMDGroupBox", "FindDeviceLMDButton", "SaveIniSettingLMDGroupBox", "AutoSaveSettingsLMDCheckBox",
          "SaveSettingsButton", "SelectedModuleLMDSimplePanel", "ModuleStatusLed", "Bevel3", "GeneratorStatusLed",
          "MultimeterStatusLed", "ModulesComboBox", "StartMultimeterLMDSimplePanel", "StartMultimeterLMDSpeedButton",
          "AdcFlashLed", "DacFlashLed", "AdcFlagLMDCheckBox", "DacFlagLMDCheckBox", "MainLMDSimplePanel",
          "MainLMDPageControl", "MultimeterLMDTabSheet", "DacsLMDTabSheet", "CorrectionFactorsLMDTabSheet",
          "VerificationLMDTabSheet", "MultimeterLMDSimplePanel", "AdcStreamLMDSimplePanel", "AdcGroupParsLMDGroupBox",
          "AdcRateLMDEdit", "KadrRateLMDLabel", "AverageDividerLMDComboBox", "AcquisitionTimeLMDSimplePanel",
          "ComputationInfoLMDSimplePanel", "AdcIndividualParsLMDGroupBox", "AdcIndividualParsLMDScrollBox",
          "AdcIndividualParsLMDSimplePanel", "MultimeterEquipmentLMDSimplePanel", "GeneratorLMDSimplePanel",
          "DacLMDSimplePanel", "GeneratorEquipmentLMDSimplePanel", "AllChannelsLMDCheckBox",
          "InputConnectionModeLMDComboBox", "AllInputRangeLMDComboBox", "AllParTypeLMDComboBox",
          "ComputationModeLabLMDLabel", "AmplitudeTypeLabLMDLabel", "AdcCorrectionCoefsStringGrid",
          "DacCorrectionCoefsStringGrid"})
        EXPECT_NE(form_.findChild<QObject*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(z210::Probe(form_).FindDeviceLMDButton()->text(), U("Обнаружить"));
    EXPECT_EQ(z210::Probe(form_).AutoSaveSettingsLMDCheckBox()->text(), U("     Авто Сохранение"));
    EXPECT_EQ(z210::Probe(form_).SaveIniSettingLMDGroupBox()->title(), U("Настройки"));
    EXPECT_EQ(z210::Probe(form_).StartMultimeterLMDSpeedButton()->text(), U("С   Т   А   Р   Т"));
    EXPECT_TRUE(z210::Probe(form_).StartMultimeterLMDSpeedButton()->isCheckable());
    EXPECT_EQ(z210::Probe(form_).AdcFlagLMDCheckBox()->text(), U("АЦП"));
    EXPECT_EQ(z210::Probe(form_).DacFlagLMDCheckBox()->text(), U("ЦАП"));
    EXPECT_EQ(z210::Probe(form_).AdcFlashLed()->toolTip(), U("Сигнал жизни АЦП"));
    EXPECT_EQ(z210::Probe(form_).ModuleStatusLed()->toolTip(), U("Статус модуля -> ???"));
    EXPECT_EQ(z210::Probe(form_).AdcGroupParsLMDGroupBox()->title(), U("Общие параметры"));
    EXPECT_EQ(z210::Probe(form_).AdcIndividualParsLMDGroupBox()->title(), U("Индивидуальные параметры"));
    // The caption template still holds its placeholders for the version and the converter.
    EXPECT_EQ(form_.CaptionTemplate(), U("Z210_Metr (версия ?.?) | Преобразователь: ??? ..."));
    EXPECT_EQ(z210::Probe(form_).ComputationModeLabLMDLabel()->text(), QStringLiteral("---"));
    EXPECT_EQ(z210::Probe(form_).AdcRateLMDEdit()->text(), QStringLiteral("------"));
    EXPECT_EQ(z210::Probe(form_).KadrRateLMDLabel()->text(), QStringLiteral("------"));
    EXPECT_EQ(z210::Probe(form_).AcquisitionTimeLMDLabel()->text(), QStringLiteral("----"));
    EXPECT_EQ(z210::Probe(form_).AdcFlashLed()->OnColor(), QColor(0, 128, 0));
    EXPECT_EQ(z210::Probe(form_).DacFlashLed()->OnColor(), QColor(0, 128, 128));
    EXPECT_FALSE(z210::Probe(form_).AdcFlashLed()->Value());
    // Nothing is placed yet and the busy guard is clear right after construction.
    EXPECT_FALSE(z210::Probe(form_).Placed());
    EXPECT_FALSE(form_.Busy().IsSet());
}

// Five tabs are in this order; only the first three (Мультиметр, Генератор, Графики) are visible,
// and the first tab is current.
TEST_F(MainForm, HasTheRunPagesAndThePlotsWithTheOthersHidden) {
    const QTabWidget* pages = z210::Probe(form_).MainLMDPageControl();
    ASSERT_EQ(pages->count(), 5);
    const char* const texts[] = {"Мультиметр", "Генератор", "Графики", "Коэффициенты", "Поверка"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pages->tabText(i), U(texts[i]));
        EXPECT_EQ(pages->isTabVisible(i), i < 3) << i;
    }
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->widget(0), z210::Probe(form_).MultimeterLMDTabSheet());
    EXPECT_EQ(pages->widget(1), z210::Probe(form_).DacsLMDTabSheet());
}

// The 32 channel panels are named from 0 and fill two columns of 16. For example, i = 17 is column
// 1, row 1, so x = width + 1 and y = height + 2. Every panel starts unchecked and disabled, with
// no range chosen and dashes in place of a value.
TEST_F(MainForm, LaysTheChannelPanelsOutInTwoTouchingColumnsReset) {
    for (int i = 0; i < 32; ++i) {
        const z210::TZ210AdcChannelFrame* panel = z210::Probe(form_).AdcFrames()[static_cast<size_t>(i)];
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->objectName(), QStringLiteral("Z210AdcChannel%1Frame").arg(i));
        EXPECT_EQ(panel->parentWidget(), z210::Probe(form_).AdcIndividualParsLMDSimplePanel());
        EXPECT_EQ(panel->x(), panel->width() * (i / 16) + 1) << i;
        EXPECT_EQ(panel->y(), panel->height() * (i % 16) + 2) << i;
        EXPECT_FALSE(panel->ChannelNumberLMDCheckBox->isChecked());
        EXPECT_FALSE(panel->ChannelNumberLMDCheckBox->isEnabled());
        EXPECT_EQ(panel->InputRangeLMDComboBox->currentIndex(), -1);
        EXPECT_EQ(panel->Value1LMDEdit->text(), QStringLiteral("--------"));
        EXPECT_TRUE(panel->Value1LabLMDLabel->text().isEmpty());
    }
    // The second column starts exactly where the first ends, with no gap.
    EXPECT_EQ(z210::Probe(form_).AdcFrames()[16]->x(), z210::Probe(form_).AdcFrames()[0]->x() + z210::Probe(form_).AdcFrames()[0]->width());  // touching
    // With x = (width - 1) * j + 1, the second generator panel starts at x = width, the last pixel
    // column of the first, so the two share one border pixel.
    for (int j = 0; j < 2; ++j) {
        const z210::TZ210DacChannelFrame* panel = z210::Probe(form_).DacFrames()[static_cast<size_t>(j)];
        EXPECT_EQ(panel->objectName(), QStringLiteral("U210DacChannel%1Frame").arg(j));
        EXPECT_EQ(panel->x(), (panel->width() - 1) * j + 1);
        EXPECT_EQ(panel->y(), 1);
    }
}

// Item 0 switches averaging off and item k stands for a divider of k + 1, so 128 items run up to
// 128.
TEST_F(MainForm, FillsTheListsAndTheMenu) {
    const QComboBox* averaging = z210::Probe(form_).AverageDividerLMDComboBox();
    ASSERT_EQ(averaging->count(), 128);
    EXPECT_EQ(averaging->itemText(0), U(" Откл."));
    EXPECT_EQ(averaging->itemText(1), QStringLiteral("    2"));
    EXPECT_EQ(averaging->itemText(127), QStringLiteral("    128"));
    EXPECT_EQ(z210::Probe(form_).InputConnectionModeLMDComboBox()->currentIndex(), -1);
    EXPECT_EQ(z210::Probe(form_).InputConnectionModeLMDComboBox()->itemText(0), U("   С общей землей"));
    EXPECT_EQ(z210::Probe(form_).AllInputRangeLMDComboBox()->itemText(0), U(" 10B "));
    EXPECT_EQ(z210::Probe(form_).AllChannelsLMDCheckBox()->checkState(), Qt::Unchecked);

    // Separators are skipped, so the lists hold the real items in menu order together with their
    // shortcuts.
    QStringList items, shortcuts;
    for (const QAction* action : z210::Probe(form_).PopupMenu()->actions()) {
        if (action->isSeparator()) continue;
        items << action->text();
        shortcuts << action->shortcut().toString();
    }
    EXPECT_EQ(items, (QStringList{U("Перезагрузка Изделия"), U("Сохранение штатных настроек"),
                                  U("Сохранение текущих настроек"), U("О программе ..."), U("Выход")}));
    EXPECT_EQ(shortcuts, (QStringList{"Ctrl+R", "Ctrl+D", "Ctrl+S", "Ctrl+A", "Ctrl+Q"}));
    // The reload item is the default action, the one a menu shows emphasised.
    EXPECT_EQ(z210::Probe(form_).PopupMenu()->defaultAction()->text(), U("Перезагрузка Изделия"));
    EXPECT_EQ(z210::Probe(form_).ApplicationExitItem()->toolTip(), U("Спокойный выход из программы"));
}

// Every control in this list is hidden. The window fits the primary screen's work area with
// minimum equal to maximum size, and the selected-module panel ends exactly where the hidden bevel
// begins.
TEST_F(MainForm, HidesWhatThisBuildDoesNotUseAndFitsTheScreen) {
    const std::initializer_list<QWidget*> hiddenControls = {
        z210::Probe(form_).Bevel3(), z210::Probe(form_).GeneratorStatusLed(), z210::Probe(form_).MultimeterStatusLed(), z210::Probe(form_).AcquisitionTimeLMDSimplePanel(),
        z210::Probe(form_).ComputationInfoLMDSimplePanel(), z210::Probe(form_).MultimeterEquipmentLMDSimplePanel(),
        z210::Probe(form_).GeneratorEquipmentLMDSimplePanel()};
    for (QWidget* hidden : hiddenControls)
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(form_.height(), workArea.height());
    EXPECT_LE(form_.width(), workArea.width());
    EXPECT_EQ(form_.minimumSize(), form_.maximumSize());  // fixed size
    EXPECT_EQ(z210::Probe(form_).SelectedModuleLMDSimplePanel()->width(), z210::Probe(form_).Bevel3()->x());
}

// The tooltip settings are checked on the style and on QToolTip globally: a 200 ms delay and a
// pale yellow base with a bold 12 pt font, while the 2000 ms duration is set on each widget.
TEST_F(MainForm, HintsComeQuicklyInPaleYellowBoldCourierAndLeaveAfterTwoSeconds) {
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 200);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xFF, 0xFF, 0xA4));
    EXPECT_TRUE(QToolTip::font().bold());
    EXPECT_EQ(QToolTip::font().pointSize(), 12);
    EXPECT_EQ(z210::Probe(form_).AdcFlashLed()->toolTipDuration(), 2000);
    EXPECT_EQ(z210::Probe(form_).DacFrames()[0]->SinusAmplitudeLMDEdit->toolTipDuration(), 2000);
}

TEST_F(MainForm, EnablingStopsAtTheChannelContainer) {
    form_.SetControlsEnabled(z210::Probe(form_).AdcStreamLMDSimplePanel(), false);
    EXPECT_FALSE(z210::Probe(form_).AllChannelsLMDCheckBox()->isEnabled());
    EXPECT_FALSE(z210::Probe(form_).AdcFrames()[5]->isEnabled());
    form_.SetControlsEnabled(z210::Probe(form_).AdcStreamLMDSimplePanel(), true);
    EXPECT_TRUE(z210::Probe(form_).AllChannelsLMDCheckBox()->isEnabled());
    EXPECT_TRUE(z210::Probe(form_).AdcIndividualParsLMDSimplePanel()->isEnabled());
    EXPECT_FALSE(z210::Probe(form_).AdcFrames()[5]->isEnabled());  // left to the panels' own settings
}

}  // namespace
