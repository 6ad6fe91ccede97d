// The initialization-and-configuration thread in the real main window against the simulated
// devices, with the dialog seam recording dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "Z210mainform.h"
#include "main_form_probe.h"
#include "device_texts.h"
#include "dialog_recorder.h"
#include "dialogs.h"
#include "eventually.h"
#include "gui_wait.h"
#include "sim_library.h"
#include "z210version.h"
#include "ini_test_support.h"
#include "window_on_bench.h"
#include "window_placement.h"

namespace {

using z210sim::FaultRule;

using z210test::U;

// The window title always begins with this caption, and with no configured device the title is
// exactly this caption (see the no-device test).
const QString kVersionCaption = QStringLiteral("Z210_Metr (версия %1.%2)").arg(z210::kVersionMajor).arg(z210::kVersionMinor);

// Tests of the initialization-and-configuration run, using form_, dialogs_, RunInit and
// WriteSettings from WindowOnBench; RunInit is passed true for start-up runs and false for later
// runs, and each test stops if it returns false.
class InitThread : public z210test::WindowOnBench {
protected:
    // Collects every device-list item text in order, so a test can compare the whole list in one
    // expectation.
    QStringList ListEntries() const {
        QStringList entries;
        for (int i = 0; i < z210::Probe(form_).ModulesComboBox()->count(); ++i) entries << z210::Probe(form_).ModulesComboBox()->itemText(i);
        return entries;
    }
};

// Runs the first start with no settings file on the default bench, which holds one P-210 board and
// one U-210 module.
TEST_F(InitThread, FirstStartCreatesTheSettingsFileAndConfiguresTheFirstDevice) {
    ASSERT_TRUE(RunInit(true));
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_TRUE(QFile::exists(form_.SettingsFilePath()));
    // Entries are numbered from 1 and hold the type and serial, with two spaces after the colon.
    EXPECT_EQ(ListEntries(), (QStringList{U("1:  P-210 (S/N 21040517)"), U("2:  U-210 (S/N 22113064)")}));
    EXPECT_EQ(z210::Probe(form_).ModulesComboBox()->currentIndex(), 0);
    EXPECT_EQ(form_.Session().State(), z210::DeviceState::Configured);
    EXPECT_EQ(z210::DeviceTypeText(form_.Session().Kind()), "P-210");
    EXPECT_EQ(form_.windowTitle(),
              kVersionCaption + U(" | Преобразователь: P-210 (S/N 21040517, версия микропрограммы: 1.5)"));
    EXPECT_EQ(z210::Probe(form_).ModuleStatusLed()->ShownColor(), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(z210::Probe(form_).ModuleStatusLed()->toolTip(), U("Статус платы 'P-210' -> OK"));
    EXPECT_FALSE(z210::Probe(form_).StartMultimeterLMDSimplePanel()->isHidden());
    // A configured device unlocks the page's run controls, the tab bar and the save button, and
    // the busy cursor is gone.
    EXPECT_TRUE(z210::Probe(form_).AllChannelsLMDCheckBox()->isEnabled());  // the page's controls are usable again
    EXPECT_TRUE(z210::Probe(form_).AdcRateLMDEdit()->isEnabled());
    EXPECT_TRUE(z210::Probe(form_).MainLMDPageControl()->tabBar()->isEnabled());
    EXPECT_TRUE(z210::Probe(form_).SaveSettingsButton()->isEnabled());
    EXPECT_TRUE(z210::Probe(form_).DacFlagLMDCheckBox()->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The calibration of the configured device is the working one.
    EXPECT_EQ(z210::Probe(form_).Calibration().WorkingCoefs.AdcCodeCoef[0].offset, z210sim::DefaultBoard(1).adcCoef[0].Offset);
}

// A settings file saved with the second device's serial makes the start-up run select entry 1
// rather than entry 0.
TEST_F(InitThread, ASavedSerialIsOpenedAndAUserRunUsesTheSelectedEntry) {
    QFile file(form_.SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The raw bytes are written as they stand; the only value used by the test is 22113064, the
    // U-210's serial.
    file.write("[\xCF\xF0\xE8\xEB\xEE\xE6\xE5\xED\xE8\xE5. \xCE\xE1\xED\xE0\xF0\xF3\xE6\xE5\xED\xE8\xE5]\n"
               "\xD1\xE5\xF0\xE8\xE9\xED\xFB\xE9 \xED\xEE\xEC\xE5\xF0 \xEC\xEE\xE4\xF3\xEB\xFF=22113064\n");
    file.close();
    ASSERT_TRUE(RunInit(true));
    EXPECT_EQ(z210::Probe(form_).ModulesComboBox()->currentIndex(), 1);
    EXPECT_EQ(form_.windowTitle(),
              kVersionCaption + U(" | Преобразователь: U-210 (S/N 22113064, версия микропрограммы: 1.2.3)"));
    EXPECT_EQ(z210::Probe(form_).ModuleStatusLed()->toolTip(), U("Статус модуля 'U-210' -> OK"));

    {
        // The index is changed while the guard marks the form busy; the guard is released at the
        // block's end, and the run is then started with RunInit(false), which opens the P-210 from
        // entry 0.
        const z210::BusyGuard busy(form_.Busy());
        z210::Probe(form_).ModulesComboBox()->setCurrentIndex(0);
    }
    ASSERT_TRUE(RunInit(false));
    EXPECT_EQ(z210::DeviceTypeText(form_.Session().Kind()), "P-210");
    EXPECT_TRUE(dialogs_.empty());
}

// The device list compares a new choice with the device the session has open.
TEST_F(InitThread, ChoosingTheOpenDeviceChangesNothingAnotherIsOpened) {
    ASSERT_TRUE(RunInit(true));
    // Entry 0 is still selected and is the open board, so no run is requested: launching stays
    // allowed and no thread runs.
    form_.ModulesComboBoxChange();  // entry 0, the open board
    EXPECT_TRUE(z210::Probe(form_).Flags().InitLaunchAllowed.load());
    EXPECT_FALSE(z210::Probe(form_).Flags().InitThreadRunning.load());

    {
        const z210::BusyGuard busy(form_.Busy());
        z210::Probe(form_).ModulesComboBox()->setCurrentIndex(1);
    }
    form_.ModulesComboBoxChange();
    // Choosing another entry requests a run, which clears InitLaunchAllowed until it ends.
    EXPECT_FALSE(z210::Probe(form_).Flags().InitLaunchAllowed.load());  // a run is requested
    // Polls until launching is allowed again and no thread is running, that is, until the
    // requested run has finished.
    ASSERT_TRUE(z210test::Eventually(
        [&] { return z210::Probe(form_).Flags().InitLaunchAllowed.load() && !z210::Probe(form_).Flags().InitThreadRunning.load(); }));
    EXPECT_EQ(form_.Session().OpenSerial(), "22113064");
    EXPECT_EQ(form_.windowTitle(),
              kVersionCaption + U(" | Преобразователь: U-210 (S/N 22113064, версия микропрограммы: 1.2.3)"));
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(InitThread, NoDeviceShowsOneErrorAndLeavesOnlyTheDeviceControlsUsable) {
    // BenchOf takes the number of P-210 boards and then of U-210 modules; with none of either, the
    // run finds no device.
    z210sim::InstallBench(z210sim::BenchOf(0, 0));
    ASSERT_TRUE(RunInit(true));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, U("Сообщение TInitAndConfigThread::Execute()!!!"));
    EXPECT_EQ(dialogs_[0].text, U("Не могу найти ни одного изделия типа Z210!!!"));
    EXPECT_TRUE(dialogs_[0].styled);
    EXPECT_EQ(dialogs_[0].layout, z210::ButtonLayout::Centred);
    EXPECT_EQ(dialogs_[0].captions.at(z210::kButtonOk), U("Принято"));
    EXPECT_EQ(form_.windowTitle(), kVersionCaption);
    EXPECT_EQ(z210::Probe(form_).ModuleStatusLed()->ShownColor(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(z210::Probe(form_).ModuleStatusLed()->toolTip(), U("Статус изделия '?\?\?' -> BAD"));
    EXPECT_EQ(z210::Probe(form_).ModulesComboBox()->count(), 0);
    // With no device, only the search button and the device list remain usable; settings saving
    // and the page's controls stay locked.
    EXPECT_TRUE(z210::Probe(form_).FindDeviceLMDButton()->isEnabled());
    EXPECT_TRUE(z210::Probe(form_).ModulesComboBox()->isEnabled());
    EXPECT_FALSE(z210::Probe(form_).SaveSettingsButton()->isEnabled());
    EXPECT_FALSE(z210::Probe(form_).AllChannelsLMDCheckBox()->isEnabled());
    EXPECT_TRUE(z210::Probe(form_).StartMultimeterLMDSimplePanel()->isHidden());
    EXPECT_EQ(form_.Session().State(), z210::DeviceState::None);
}

// 10 boards and 6 modules give the 16 entries that are accepted; one more module (17 in all) is
// refused with a single dialog and an empty list.
TEST_F(InitThread, SixteenDevicesAreListedSeventeenAreRefused) {
    z210sim::InstallBench(z210sim::BenchOf(10, 6));
    ASSERT_TRUE(RunInit(true));
    EXPECT_TRUE(dialogs_.empty());
    ASSERT_EQ(z210::Probe(form_).ModulesComboBox()->count(), 16);
    EXPECT_TRUE(z210::Probe(form_).ModulesComboBox()->itemText(9).startsWith(U("10:  P-210 (S/N ")));
    EXPECT_TRUE(z210::Probe(form_).ModulesComboBox()->itemText(15).startsWith(U("16:  U-210 (S/N ")));

    z210sim::InstallBench(z210sim::BenchOf(10, 7));
    ASSERT_TRUE(RunInit(false));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].text, U("Превышено максимальноо возможное кол-во обнаруженных изделий типа Z210!!!"));
    EXPECT_EQ(z210::Probe(form_).ModulesComboBox()->count(), 0);
}

// Each configuration step failing: its message, only the first error of the run, the device
// opened but not configured. The firmware was not read, so the caption does not show one (the
// description of the earlier, successful run is not the open device's), and the run controls
// stay locked.
TEST_F(InitThread, EachConfigurationFailureShowsItsMessageOnce) {
    // One case per failing step: the faults to inject, the single expected message, the LED colour
    // and the expected tail of the title.
    struct Case {
        std::vector<FaultRule> faults;
        const char* text;
        bool lime;            // an opened device of no known type shows lime, but with "BAD"
        const char* device;  // the caption's device part
    };
    // Builds a rule making the named simulated call fail with -14; the reopen case shows that call
    // 2 targets the second call of that operation.
    const auto fail = [](const char* operation, uint32_t call = 0) {
        return FaultRule{operation, "", call, FaultRule::Action::Fail, -14, 0};
    };
    // The title tail for a device that was opened but whose firmware was never read.
    const char* const unknownFirmware = " | Преобразователь: P-210 (S/N 21040517, версия микропрограммы: ?\?\?)";
    const Case cases[] = {
        {{fail("Z210_Close", 2)}, "Не могу закрыть соединение с устройством типа z210!", true, ""},
        {{fail("Z210_StreamsStop")}, "Не могу остановить сбор данных!", false, unknownFirmware},
        {{fail("Z210_SetRefFreq")}, "Не могу установить внутреннюю опорную частоту синхронизации!", false, unknownFirmware},
        {{fail("Z210_SetSyncMode"), fail("Z210_GetDevInfo")},
         "Не могу установить режим генерации частоты синхронизации!", false, unknownFirmware},
        {{fail("Z210_SetSyncStartMode")}, "Не могу установить режим генерации частоты синхронизации!", false,
         unknownFirmware},
        {{fail("Z210_GetDevInfo")}, "Не могу получить информацию о модуле!", false, unknownFirmware},
        {{fail("P210_Open")}, "Ошибка установления связи с платой\nP-210 (S/N 21040517)!!!", false, ""},
        // The reopen of the configuration fails: the device is not even open.
        {{fail("P210_Open", 2)}, "Ошибка установления связи с платой\nP-210 (S/N 21040517)!!!", false, unknownFirmware},
    };
    // A successful run first, so the first case has an open device to close, and so the title
    // holds a firmware that must not carry over.
    ASSERT_TRUE(RunInit(true));
    ASSERT_EQ(form_.windowTitle(),
              kVersionCaption + U(" | Преобразователь: P-210 (S/N 21040517, версия микропрограммы: 1.5)"));
    // Every run below closes the device the run before opened, and then reopens it.
    for (const Case& c : cases) {
        // Labels each failed expectation with the first fault's operation and call number.
        const std::string what = c.faults.front().operation + " call " + std::to_string(c.faults.front().call);
        // Each case starts from a fresh default bench, so faults from the previous case cannot
        // leak in; they are also cleared at the end of each iteration.
        z210sim::InstallBench(z210sim::DefaultBench());
        for (const FaultRule& fault : c.faults) z210sim::AddFault(fault);
        // Cleared so the dialog count covers this run only.
        dialogs_.clear();
        ASSERT_TRUE(RunInit(false)) << what;
        ASSERT_EQ(dialogs_.size(), 1u) << what;
        EXPECT_EQ(dialogs_[0].text, U(c.text)) << what;
        EXPECT_NE(form_.Session().State(), z210::DeviceState::Configured) << what;
        EXPECT_EQ(form_.windowTitle(), kVersionCaption + U(c.device)) << what;
        EXPECT_TRUE(z210::Probe(form_).ModuleStatusLed()->toolTip().endsWith(QStringLiteral("-> BAD"))) << what;
        // Only the Close failure shows lime: the device counted as open there, but with an unknown
        // state, so the tooltip still ends in "BAD".
        EXPECT_EQ(z210::Probe(form_).ModuleStatusLed()->ShownColor(), c.lime ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0x00, 0x00))
            << what;
        EXPECT_TRUE(z210::Probe(form_).StartMultimeterLMDSimplePanel()->isHidden()) << what;
        EXPECT_FALSE(z210::Probe(form_).AllChannelsLMDCheckBox()->isEnabled()) << what;
        EXPECT_FALSE(z210::Probe(form_).AdcRateLMDEdit()->isEnabled()) << what;
        EXPECT_TRUE(z210::Probe(form_).FindDeviceLMDButton()->isEnabled()) << what;
        z210sim::ClearFaults();
    }
}

// A start-up with a hostile settings file: a saved position off every screen gives the centred
// window, one on a screen stands, one partly off it is moved wholly onto it; a folder in the
// file's place is reported and the run goes on with every setting at its fallback.
TEST_F(InitThread, HostileSettingsFilesEndAsTheySay) {
    // A case is the settings text or null for a folder, the expected dialog or null for none, and
    // the expected window position.
    struct Case {
        const char* what;
        const char* file;  // the settings file's text; null: a folder in its place
        const char* dialog;
        QPoint expected;  // the folder's case: where the window was, (200, 100)
    };
    // The centred point is computed for the 1920 x 1080 offscreen screen that the test main sets
    // up.
    const QSize size = form_.frameGeometry().size();
    const QPoint centred((1920 - size.width()) / 2, (1080 - size.height()) / 2);
    const Case cases[] = {
        {"off every screen", "[Приложение. Общие]\nTop    основной панели=5000\nLeft   основной панели=-5000\n", nullptr,
         centred},
        {"left only, off the right edge", "[Приложение. Общие]\nLeft   основной панели=1900\n", nullptr, centred},
        {"on the screen", "[Приложение. Общие]\nTop    основной панели=100\nLeft   основной панели=200\n", nullptr,
         {200, 100}},
        {"title on the screen, the rest off its bottom right corner",
         "[Приложение. Общие]\nTop    основной панели=1000\nLeft   основной панели=1800\n", nullptr,
         {1920 - size.width(), 1080 - size.height()}},
        {"a folder in the file's place", nullptr, "Не могу создать файл настроек!", {200, 100}},
    };
    for (const Case& c : cases) {
        // Moved to (200, 100) first, so the folder case, which restores nothing, can be checked to
        // keep that position.
        form_.move(200, 100);
        dialogs_.clear();
        // Removes the previous case's file; in the folder case a directory then takes the file's
        // path, so the file cannot be created.
        QFile::remove(form_.SettingsFilePath());
        if (c.file)
            WriteSettings(c.file);
        else
            ASSERT_TRUE(QDir().mkdir(form_.SettingsFilePath())) << c.what;
        ASSERT_TRUE(RunInit(true)) << c.what;
        if (c.dialog) {
            ASSERT_EQ(dialogs_.size(), 1u) << c.what;
            EXPECT_EQ(dialogs_[0].caption, U("Сообщение TInitAndConfigThread::Execute()!!!")) << c.what;
            EXPECT_EQ(dialogs_[0].text, U(c.dialog)) << c.what;
        } else {
            EXPECT_TRUE(dialogs_.empty()) << c.what;
        }
        // Worked example for the partly-off case: left 1800 and top 1000 put the bottom right
        // corner past the screen, so the window is moved to (1920 − width, 1080 − height).
        EXPECT_EQ(form_.pos(), c.expected) << c.what;
        // The device was configured and the settings applied: the rate is programmed.
        EXPECT_EQ(form_.windowTitle(),
                  kVersionCaption + U(" | Преобразователь: P-210 (S/N 21040517, версия микропрограммы: 1.5)"))
            << c.what;
        // The rate field shows 500.0 in every case, including the folder case, where every setting
        // is at its fallback.
        EXPECT_EQ(z210::Probe(form_).AdcRateLMDEdit()->text(), QStringLiteral("500.0")) << c.what;
        EXPECT_FALSE(z210::Probe(form_).StartMultimeterLMDSimplePanel()->isHidden()) << c.what;
        // Removes the folder from the folder case; in the other cases the path is a file and the
        // call does nothing.
        QDir().rmdir(form_.SettingsFilePath());
    }
}

// RestoredWindowPosition takes the saved top before the saved left, while WindowPoint holds left
// before top.
TEST(WindowPlacement, ARestoredPositionPutsTheWholeWindowOnAScreen) {
    using z210::ScreenArea;
    using z210::WindowPoint;
    struct Case {
        const char* what;
        int top, left;
        std::vector<ScreenArea> screens;
        WindowPoint expected;
    };
    // A 1300 x 760 window at (10, 20) with a 30-pixel title; centred on 1920 x 1080 it is at (310, 160).
    const z210::WindowFrame frame{{10, 20}, 1300, 760, 30};
    // Work areas are given as left, top, width, height.
    const std::vector<ScreenArea> one{{0, 0, 1920, 1080}};
    const std::vector<ScreenArea> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const std::vector<ScreenArea> wide{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
    // Traces: a top of −1 keeps the frame's top of 20. A left of −1200 leaves −1200 + 1300 = 100
    // pixels of title on the screen, so the window moves to left 0, while −1201 leaves 99 and the
    // window is centred. A top of 1050 + 30 = 1080 keeps the title on, so the window moves up to
    // 1080 − 760 = 320. Under the 28-pixel panel, the window centres at 28 + (1052 − 760) / 2 =
    // 174. With no screens, the saved values are returned unchanged.
    const Case cases[] = {
        {"nothing saved", -1, -1, one, {10, 20}},
        {"on the screen", 100, 200, one, {200, 100}},
        {"touching the bottom right corner", 320, 620, one, {620, 320}},
        {"far off", 5000, -5000, one, {310, 160}},
        {"left only: the title's last 100 pixels on the screen, moved on", -1, -1200, one, {0, 20}},
        {"left only: 99 pixels", -1, -1201, one, {310, 160}},
        {"100 pixels at the right edge, moved on", 0, 1820, one, {620, 0}},
        {"title just above the bottom, moved up", 1050, 0, one, {0, 320}},
        {"title one pixel below", 1051, 0, one, {310, 160}},
        {"title two pixels above the top", -2, 0, one, {310, 160}},
        {"a pixel over the bottom", 321, 0, one, {0, 320}},
        {"on the second screen", 200, 2000, wide, {2000, 200}},
        {"on the second screen, wider than it: at its left edge", 200, 1930, two, {1920, 200}},
        {"below it on the second screen, wider than it", 500, 2500, two, {1920, 264}},
        {"below the shorter second screen", 1030, 2500, two, {310, 160}},
        {"across two screens: onto the one holding most of it", 100, 1000, wide, {620, 100}},
        {"across two screens, most on the second", 100, 1700, wide, {1920, 100}},
        {"under a panel at the top", 0, 0, {{0, 28, 1920, 1052}}, {310, 174}},
        {"above a panel at the bottom", 300, 0, {{0, 0, 1920, 1040}}, {0, 280}},
        {"the largest values", 2147483647, -2147483647, one, {310, 160}},
        {"no screen known", 5000, -5000, {}, {-5000, 5000}},
    };
    for (const Case& c : cases) {
        const WindowPoint at = z210::RestoredWindowPosition(c.top, c.left, frame, c.screens);
        EXPECT_EQ(at.left, c.expected.left) << c.what;
        EXPECT_EQ(at.top, c.expected.top) << c.what;
    }
    // A window taller than the screen keeps its title on it.
    const WindowPoint tall = z210::RestoredWindowPosition(5000, 0, {{0, 0}, 1300, 1200, 30}, one);
    EXPECT_EQ(tall.top, 0);
    const WindowPoint tallOn = z210::RestoredWindowPosition(100, 0, {{0, 0}, 1300, 1200, 30}, one);
    EXPECT_EQ(tallOn.top, 0);
}

// The window saved on a 1920 x 1080 screen (centred there: Top=128) and started on 1280 x 768,
// where the size rules make it as high as the work area: it goes wholly onto the screen. The
// window's size here is what the size rules give on that screen (1209 + frame, the work-area
// height), with and without a 40-pixel panel at the bottom.
TEST(WindowPlacement, APositionSavedOnALargerScreenFitsASmallerOne) {
    struct Case {
        const char* what;
        z210::ScreenArea screen;
        int width, height;
        z210::WindowPoint expected;
    };
    const Case cases[] = {
        {"1280 x 768", {0, 0, 1280, 768}, 1215, 768, {65, 0}},
        {"1280 x 768, panel below", {0, 0, 1280, 728}, 1215, 728, {65, 0}},
        {"1280 x 1024", {0, 0, 1280, 1024}, 1215, 928, {65, 96}},
        {"the same screen", {0, 0, 1920, 1080}, 1215, 928, {352, 128}},
    };
    // Traces: on 1280 x 768, left 352 + 1215 passes 1280, so the window moves to 1280 − 1215 = 65,
    // and the 768-pixel height gives top 0. On 1280 x 1024, 128 + 928 = 1056 passes 1024, so top
    // becomes 96. On the same screen nothing moves.
    for (const Case& c : cases) {
        const z210::WindowPoint at =
            z210::RestoredWindowPosition(128, 352, {{0, 0}, c.width, c.height, 30}, std::span(&c.screen, 1));
        EXPECT_EQ(at.left, c.expected.left) << c.what;
        EXPECT_EQ(at.top, c.expected.top) << c.what;
        // Besides the exact point, checks that the whole window lies within the work area.
        EXPECT_GE(at.left, c.screen.left) << c.what;
        EXPECT_GE(at.top, c.screen.top) << c.what;
        EXPECT_LE(at.left + c.width, c.screen.left + c.screen.width) << c.what;
        EXPECT_LE(at.top + c.height, c.screen.top + c.screen.height) << c.what;
    }
}

// Board firmware 0x0105 reads as its two bytes, giving "1.5"; module firmware 0x01020300 reads as
// its three high bytes, giving "1.2.3".
TEST(DeviceTexts, FirmwareOfBoardsAndModules) {
    Z210_DEV_INFO info{};
    info.P210Firmware = 0x0105;
    info.U210Firmware = 0x01020300;
    EXPECT_EQ(z210::FirmwareText(info, z210::DeviceKind::Board), QStringLiteral("1.5"));
    EXPECT_EQ(z210::FirmwareText(info, z210::DeviceKind::Module), QStringLiteral("1.2.3"));
    // The list index is zero-based and the entry number one-based, so index 2 becomes "3:".
    EXPECT_EQ(z210::DeviceListEntry(2, z210::DeviceKind::Module, QStringLiteral("X")), U("3:  U-210 (S/N X)"));
}

}  // namespace
