// The initialization-and-configuration thread in the real main window against the simulated
// devices, with the dialog seam recording dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <vector>

#include "Z210mainform.h"
#include "device_texts.h"
#include "dialog_recorder.h"
#include "dialogs.h"
#include "eventually.h"
#include "gui_wait.h"
#include "sim_library.h"
#include "z210version.h"
#include "ini_test_support.h"
#include "window_on_bench.h"

namespace {

using z210sim::FaultRule;

using z210test::U;

const QString kVersionCaption = QStringLiteral("Z210_Metr (версия %1.%2)").arg(z210::kVersionMajor).arg(z210::kVersionMinor);

class InitThread : public z210test::WindowOnBench {
protected:
    QStringList ListEntries() const {
        QStringList entries;
        for (int i = 0; i < form_.ModulesComboBox->count(); ++i) entries << form_.ModulesComboBox->itemText(i);
        return entries;
    }
};

TEST_F(InitThread, FirstStartCreatesTheSettingsFileAndConfiguresTheFirstDevice) {
    ASSERT_TRUE(RunInit(true));
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_TRUE(QFile::exists(form_.SettingsPath));
    EXPECT_EQ(ListEntries(), (QStringList{U("1:  P-210 (S/N 21040517)"), U("2:  U-210 (S/N 22113064)")}));
    EXPECT_EQ(form_.ModulesComboBox->currentIndex(), 0);
    EXPECT_EQ(form_.Session().State(), z210::DeviceState::Configured);
    EXPECT_EQ(z210::DeviceTypeText(form_.Session().Kind()), "P-210");
    EXPECT_EQ(form_.windowTitle(),
              kVersionCaption + U(" | Преобразователь: P-210 (S/N 21040517, версия микропрограммы: 1.5)"));
    EXPECT_EQ(form_.ApplicationTitle, kVersionCaption);
    EXPECT_EQ(form_.ModuleStatusLed->ShownColor(), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(form_.ModuleStatusLed->toolTip(), U("Статус платы 'P-210' -> OK"));
    EXPECT_FALSE(form_.StartMultimeterLMDSimplePanel->isHidden());
    EXPECT_TRUE(form_.AllChannelsLMDCheckBox->isEnabled());  // the page's controls are usable again
    EXPECT_TRUE(form_.AdcRateLMDEdit->isEnabled());
    EXPECT_TRUE(form_.MainLMDPageControl->tabBar()->isEnabled());
    EXPECT_TRUE(form_.SaveSettingsButton->isEnabled());
    EXPECT_TRUE(form_.DacFlagLMDCheckBox->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The calibration of the configured device is the working one.
    EXPECT_EQ(form_.Calibration.WorkingCoefs.AdcCodeCoef[0].offset, z210sim::DefaultBoard(1).adcCoef[0].Offset);
    EXPECT_EQ(form_.CalibrationSource, 0);
}

TEST_F(InitThread, ASavedSerialIsOpenedAndAUserRunUsesTheSelectedEntry) {
    QFile file(form_.SettingsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[\xCF\xF0\xE8\xEB\xEE\xE6\xE5\xED\xE8\xE5. \xCE\xE1\xED\xE0\xF0\xF3\xE6\xE5\xED\xE8\xE5]\n"
               "\xD1\xE5\xF0\xE8\xE9\xED\xFB\xE9 \xED\xEE\xEC\xE5\xF0 \xEC\xEE\xE4\xF3\xEB\xFF=22113064\n");
    file.close();
    ASSERT_TRUE(RunInit(true));
    EXPECT_EQ(form_.ModulesComboBox->currentIndex(), 1);
    EXPECT_EQ(form_.windowTitle(),
              kVersionCaption + U(" | Преобразователь: U-210 (S/N 22113064, версия микропрограммы: 1.2.3)"));
    EXPECT_EQ(form_.ModuleStatusLed->toolTip(), U("Статус модуля 'U-210' -> OK"));

    form_.UiBusy = true;
    form_.ModulesComboBox->setCurrentIndex(0);
    form_.UiBusy = false;
    ASSERT_TRUE(RunInit(false));
    EXPECT_EQ(z210::DeviceTypeText(form_.Session().Kind()), "P-210");
    EXPECT_TRUE(dialogs_.empty());
}

// The device list compares a new choice with the device the session has open.
TEST_F(InitThread, ChoosingTheOpenDeviceChangesNothingAnotherIsOpened) {
    ASSERT_TRUE(RunInit(true));
    form_.ModulesComboBoxChange();  // entry 0, the open board
    EXPECT_TRUE(form_.Flags.InitLaunchAllowed.load());
    EXPECT_FALSE(form_.Flags.InitThreadRunning.load());

    form_.UiBusy = true;
    form_.ModulesComboBox->setCurrentIndex(1);
    form_.UiBusy = false;
    form_.ModulesComboBoxChange();
    EXPECT_FALSE(form_.Flags.InitLaunchAllowed.load());  // a run is requested
    ASSERT_TRUE(z210test::Eventually(
        [&] { return form_.Flags.InitLaunchAllowed.load() && !form_.Flags.InitThreadRunning.load(); }));
    EXPECT_EQ(form_.Session().OpenSerial(), "22113064");
    EXPECT_EQ(form_.windowTitle(),
              kVersionCaption + U(" | Преобразователь: U-210 (S/N 22113064, версия микропрограммы: 1.2.3)"));
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(InitThread, NoDeviceShowsOneErrorAndLeavesOnlyTheDeviceControlsUsable) {
    z210sim::InstallBench(z210sim::BenchOf(0, 0));
    ASSERT_TRUE(RunInit(true));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, U("Сообщение TInitAndConfigThread::Execute()!!!"));
    EXPECT_EQ(dialogs_[0].text, U("Не могу найти ни одного изделия типа Z210!!!"));
    EXPECT_TRUE(dialogs_[0].styled);
    EXPECT_EQ(dialogs_[0].layout, z210::ButtonLayout::Centred);
    EXPECT_EQ(dialogs_[0].captions.at(z210::kButtonOk), U("Принято"));
    EXPECT_EQ(form_.windowTitle(), kVersionCaption);
    EXPECT_EQ(form_.ModuleStatusLed->ShownColor(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(form_.ModuleStatusLed->toolTip(), U("Статус изделия '?\?\?' -> BAD"));
    EXPECT_EQ(form_.ModulesComboBox->count(), 0);
    EXPECT_TRUE(form_.FindDeviceLMDButton->isEnabled());
    EXPECT_TRUE(form_.ModulesComboBox->isEnabled());
    EXPECT_FALSE(form_.SaveSettingsButton->isEnabled());
    EXPECT_FALSE(form_.AllChannelsLMDCheckBox->isEnabled());
    EXPECT_TRUE(form_.StartMultimeterLMDSimplePanel->isHidden());
    EXPECT_EQ(form_.Session().State(), z210::DeviceState::None);
}

TEST_F(InitThread, SixteenDevicesAreListedSeventeenAreRefused) {
    z210sim::InstallBench(z210sim::BenchOf(10, 6));
    ASSERT_TRUE(RunInit(true));
    EXPECT_TRUE(dialogs_.empty());
    ASSERT_EQ(form_.ModulesComboBox->count(), 16);
    EXPECT_TRUE(form_.ModulesComboBox->itemText(9).startsWith(U("10:  P-210 (S/N ")));
    EXPECT_TRUE(form_.ModulesComboBox->itemText(15).startsWith(U("16:  U-210 (S/N ")));

    z210sim::InstallBench(z210sim::BenchOf(10, 7));
    ASSERT_TRUE(RunInit(false));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].text, U("Превышено максимальноо возможное кол-во обнаруженных изделий типа Z210!!!"));
    EXPECT_EQ(form_.ModulesComboBox->count(), 0);
}

// Each configuration step failing: its message, only the first error of the run, the device
// opened but not configured.
TEST_F(InitThread, EachConfigurationFailureShowsItsMessageOnce) {
    struct Case {
        std::vector<const char*> operations;
        const char* text;
        bool lime;  // an opened device of no known type shows lime, but with "BAD"
    };
    const Case cases[] = {
        {{"Z210_Close"}, "Не могу закрыть соединение с устройством типа z210!", true},
        {{"Z210_StreamsStop"}, "Не могу остановить сбор данных!", false},
        {{"Z210_SetRefFreq"}, "Не могу установить внутреннюю опорную частоту синхронизации!", false},
        {{"Z210_SetSyncMode", "Z210_GetDevInfo"}, "Не могу установить режим генерации частоты синхронизации!", false},
        {{"Z210_SetSyncStartMode"}, "Не могу установить режим генерации частоты синхронизации!", false},
        {{"Z210_GetDevInfo"}, "Не могу получить информацию о модуле!", false},
        {{"P210_Open"}, "Ошибка установления связи с платой\nP-210 (S/N 21040517)!!!", false},
    };
    for (const Case& c : cases) {
        z210sim::InstallBench(z210sim::DefaultBench());
        for (const char* operation : c.operations)
            z210sim::AddFault({operation, "", 0, FaultRule::Action::Fail, -14, 0});
        dialogs_.clear();
        ASSERT_TRUE(RunInit(false)) << c.operations.front();
        ASSERT_EQ(dialogs_.size(), 1u) << c.operations.front();
        EXPECT_EQ(dialogs_[0].text, U(c.text)) << c.operations.front();
        EXPECT_NE(form_.Session().State(), z210::DeviceState::Configured) << c.operations.front();
        EXPECT_TRUE(form_.ModuleStatusLed->toolTip().endsWith(QStringLiteral("-> BAD"))) << c.operations.front();
        EXPECT_EQ(form_.ModuleStatusLed->ShownColor(), c.lime ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0x00, 0x00))
            << c.operations.front();
        z210sim::ClearFaults();
    }
}

TEST(DeviceTexts, FirmwareOfBoardsAndModules) {
    Z210_DEV_INFO info{};
    info.P210Firmware = 0x0105;
    info.U210Firmware = 0x01020300;
    EXPECT_EQ(z210::FirmwareText(info, z210::DeviceKind::Board), QStringLiteral("1.5"));
    EXPECT_EQ(z210::FirmwareText(info, z210::DeviceKind::Module), QStringLiteral("1.2.3"));
    EXPECT_EQ(z210::DeviceListEntry(2, z210::DeviceKind::Module, QStringLiteral("X")), U("3:  U-210 (S/N X)"));
}

}  // namespace
