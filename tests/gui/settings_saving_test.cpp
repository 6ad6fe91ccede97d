// Saving the settings from the real window on the simulated bench and loading them into a fresh
// window: the set-up survives, what the user wrote into the file survives, failures are reported.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

#include "adc/ui/record_log_panel.h"
#include "file_dialog.h"
#include "settings_reader.h"
#include "window_on_bench.h"

namespace {

using z210test::Cp1251;
using z210test::ReadAll;
using z210test::U;

// Serial of the board whose programmed ADC state `DeviceSetUp` reads; the closing test also
// expects this string as the saved serial.
const std::string kBoard = "21040517";

class SettingsSaving : public z210test::WindowOnBench {
protected:
    // Takes the window as a parameter so it also serves the second window in the first test; the
    // channel is 1-based, so channel 7 is frame index 6.
    z210::TZ210AdcChannelFrame* Panel(z210::TMainForm& form, int channel) {
        return z210::Probe(form).AdcFrames()[static_cast<size_t>(channel - 1)];
    }
    // Clears the edit before typing and then presses Return, which commits the text through the
    // edit's handler; "250" typed here reads back as "250.0" after a restart.
    void EnterRate(const char* text) {
        z210::Probe(form_).AdcRateLMDEdit()->clear();
        QTest::keyClicks(z210::Probe(form_).AdcRateLMDEdit(), QString::fromLatin1(text));
        QTest::keyClick(z210::Probe(form_).AdcRateLMDEdit(), Qt::Key_Return);
    }
    // A set-up far from the defaults, made through the window's handlers.
    void ChangeTheSetUp() {
        z210::Probe(form_).InputConnectionModeLMDComboBox()->setCurrentIndex(0);
        // The group box is unchecked before the three channels are ticked; a fresh window loading
        // three ticked channels out of 32 must then show it partially checked.
        z210::Probe(form_).AllChannelsLMDCheckBox()->setCheckState(Qt::Unchecked);
        for (int channel : {3, 7, 20}) Panel(form_, channel)->ChannelNumberLMDCheckBox->setChecked(true);
        Panel(form_, 7)->InputRangeLMDComboBox->setCurrentIndex(4);
        Panel(form_, 20)->ParTypeLMDComboBox->setCurrentIndex(1);
        z210::Probe(form_).AverageDividerLMDComboBox()->setCurrentIndex(1);
        EnterRate("250");
        // Auto-save is switched on last, so the first test can check that the save button is
        // disabled while the menu action still saves.
        z210::Probe(form_).AutoSaveSettingsLMDCheckBox()->setChecked(true);
    }
    // Returns the divider and table size of the simulated ADC programmed for `kBoard`. The values
    // taken before the restart must equal those after it, and must also equal the fixed pair (8,
    // 3).
    static std::pair<uint32_t, size_t> DeviceSetUp() {
        const auto adc = z210sim::ProgrammedAdc(kBoard);
        return {adc->divider, adc->table.size()};
    }
};

TEST_F(SettingsSaving, TheSetUpSurvivesASaveAndAFreshStart) {
    ASSERT_TRUE(RunInit(true));
    ChangeTheSetUp();
    // With auto-save on, the button is disabled, but the menu action below still writes the file.
    EXPECT_FALSE(z210::Probe(form_).SaveSettingsButton()->isEnabled());  // auto-save on
    z210::Probe(form_).SaveCurrentSettings()->trigger();                  // Ctrl+S saves all the same
    EXPECT_TRUE(dialogs_.empty());
    const auto programmed = DeviceSetUp();

    // The second window is pointed at the same settings file before `form_` closes. Closing with
    // auto-save on writes the file again.
    z210::TMainForm fresh;
    fresh.SetSettingsPath(form_.SettingsFilePath());
    form_.close();
    // A new bench is installed before the second window initializes, so its device discovery runs
    // on that bench.
    z210sim::InstallBench([] {
        auto bench = z210sim::DefaultBench();
        bench.speed = 0;
        return bench;
    }());
    // `InitThreadRunning` is already false before the thread starts. Without `started`, the wait
    // could end before initialization has even begun.
    bool started = false;
    fresh.RequestInitThread(z210::InitMode::DiscoverDevice, true);
    z210::WaitUntil([&] {
        started = started || z210::Probe(fresh).Flags().InitThreadRunning.load();
        return started && !z210::Probe(fresh).Flags().InitThreadRunning.load() && z210::Probe(fresh).Flags().InitLaunchAllowed.load();
    });
    EXPECT_EQ(z210::Probe(fresh).InputConnectionModeLMDComboBox()->currentIndex(), 0);
    EXPECT_EQ(z210::Probe(fresh).AllChannelsLMDCheckBox()->checkState(), Qt::PartiallyChecked);
    for (int channel = 1; channel <= 32; ++channel)
        EXPECT_EQ(Panel(fresh, channel)->ChannelNumberLMDCheckBox->isChecked(), channel == 3 || channel == 7 || channel == 20)
            << channel;
    EXPECT_EQ(Panel(fresh, 7)->InputRangeLMDComboBox->currentIndex(), 4);
    EXPECT_EQ(Panel(fresh, 3)->InputRangeLMDComboBox->currentIndex(), 0);
    EXPECT_EQ(z210::Probe(fresh).AllInputRangeLMDComboBox()->currentIndex(), -1);  // saved as -1: each channel its own
    EXPECT_EQ(Panel(fresh, 20)->ParTypeLMDComboBox->currentIndex(), 1);
    EXPECT_EQ(z210::Probe(fresh).AverageDividerLMDComboBox()->currentIndex(), 1);
    EXPECT_EQ(z210::Probe(fresh).AdcRateLMDEdit()->text(), U("250.0"));
    EXPECT_TRUE(z210::Probe(fresh).AutoSaveSettingsLMDCheckBox()->isChecked());
    EXPECT_FALSE(z210::Probe(fresh).SaveSettingsButton()->isEnabled());
    // The device was programmed from the loaded settings exactly as it was before the restart.
    EXPECT_EQ(DeviceSetUp(), programmed);
    EXPECT_EQ(DeviceSetUp(), std::make_pair(8u, size_t{3}));
    fresh.close();
}

// The log controls are kept in a section of their own that only a save writes: the default file
// has none, and a save's section is read back by the next initialization.
TEST_F(SettingsSaving, TheLogSettingsHaveASectionOfTheirOwnWrittenOnlyByASave) {
    ASSERT_TRUE(RunInit(true));
    const QByteArray section = Cp1251("[Запись измерений]");
    ASSERT_TRUE(QFile::exists(form_.SettingsFilePath()));
    // Initialization writes the settings file, but without the log section.
    EXPECT_FALSE(ReadAll(form_.SettingsFilePath()).contains(section));
    z210::RecordLogPanel& log = z210::Probe(form_).RecordLog();
    const QString path = dir_.filePath(QStringLiteral("журнал.csv"));
    // The chooser answers the log's file request with `path`, so ticking the box opens no real
    // dialog.
    z210::ScopedSaveFileChooser chooser([&](const z210::SaveFileRequest&) { return path; });
    log.LogBox()->click();
    ASSERT_TRUE(log.LogBox()->isChecked());
    z210::Probe(form_).SaveCurrentSettings()->trigger();
    const QByteArray saved = ReadAll(form_.SettingsFilePath());
    // The key must come after the section header, not merely somewhere in the file.
    EXPECT_TRUE(saved.contains(section) && saved.indexOf(Cp1251("Запись в файл=1")) > saved.indexOf(section));
    // Reads the file directly, apart from the window, to check what the save actually stored.
    const z210::settings::LogSettings read = z210::settings::ReadSettings(*z210::IniFile::Create(form_.SettingsFilePath())).log;
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.file, path);

    log.LogBox()->click();  // off, not saved: the next initialization loads the saved state
    ASSERT_TRUE(RunInit(true));
    EXPECT_TRUE(log.LogBox()->isChecked());
    EXPECT_EQ(log.FilePath(), path);
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(SettingsSaving, WhatTheUserWroteIntoTheFileSurvivesEverySave) {
    // The user's content includes comments marked with ";" and "#", a section of the user's own,
    // and an extra key inside the device section.
    WriteSettings("; мои заметки\n[Мой раздел]\nключ=значение\n\n[Устройство Z210]\n"
                  "АЦП. Тип амплитуды=amp\n# ещё заметка\nсвой ключ=7\n");
    ASSERT_TRUE(RunInit(true));
    // Captured after initialization, so `before` holds the file as the window left it.
    const QList<QByteArray> before = ReadAll(form_.SettingsFilePath()).split('\n');
    ChangeTheSetUp();
    z210::Probe(form_).SaveCurrentSettings()->trigger();
    const QByteArray saved = ReadAll(form_.SettingsFilePath());
    z210::Probe(form_).SaveCurrentSettings()->trigger();
    // Saving twice with no change must give byte-identical files.
    EXPECT_EQ(ReadAll(form_.SettingsFilePath()), saved);  // the same set-up saves the same bytes
    // Every line the file had is still there, in its order.
    qsizetype found = 0;
    // `found` advances only on a match, so every line of `before` must occur in `saved` in the
    // same order. Lines added by the save may sit between them.
    for (const QByteArray& line : saved.split('\n'))
        if (found < before.size() && line == before[found]) ++found;
    EXPECT_EQ(found, before.size());
    // The user's comment and key stay directly after the key they followed, instead of being moved
    // elsewhere.
    EXPECT_TRUE(saved.contains(Cp1251("АЦП. Тип амплитуды=amp\n# ещё заметка\nсвой ключ=7\n")));
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(SettingsSaving, DefaultsWrittenByTheMenuLeaveTheWindowAndASaveWritesItBack) {
    ASSERT_TRUE(RunInit(true));
    ChangeTheSetUp();
    // Writes the defaults into the file while the window keeps its own set-up. The file then holds
    // input connection 1, but the combo box still shows 0.
    z210::Probe(form_).SaveDefaultSettings()->trigger();
    auto file = z210::IniFile::Create(form_.SettingsFilePath());
    EXPECT_EQ(z210::settings::ReadDeviceSettings(*file).inputConnection, 1);
    EXPECT_EQ(z210::Probe(form_).InputConnectionModeLMDComboBox()->currentIndex(), 0);
    // Saving the current settings writes the window's values back over the defaults.
    z210::Probe(form_).SaveCurrentSettings()->trigger();
    EXPECT_EQ(z210::settings::ReadDeviceSettings(*file).inputConnection, 0);
    EXPECT_EQ(z210::settings::ReadDeviceSettings(*file).adcFrequencyKhz, 250);
}

TEST_F(SettingsSaving, WithTheAdcOffTheStoredFrequencyStays) {
    WriteSettings("[Устройство Z210]\nАЦП. Управление вводом данных=1\nАЦП. Частота работы, кГц=125\n");
    ASSERT_TRUE(RunInit(true));
    // With the ADC off, the frequency from the window is not saved, so the stored 125 is expected
    // to remain.
    z210::Probe(form_).AdcFlagLMDCheckBox()->setChecked(false);
    z210::Probe(form_).SaveCurrentSettings()->trigger();
    auto file = z210::IniFile::Create(form_.SettingsFilePath());
    const auto device = z210::settings::ReadDeviceSettings(*file);
    EXPECT_FALSE(device.adcEnabled);
    EXPECT_EQ(device.adcFrequencyKhz, 125);
}

// A file that cannot be replaced (its folder is gone, or a folder stands in its place) is reported
// with both messages, each followed by a line naming the file and the system's reason, and nothing
// is written.
TEST_F(SettingsSaving, AFileThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(RunInit(true));
    // A directory named like a settings file makes the second path impossible to replace.
    QDir(dir_.path()).mkdir(QStringLiteral("folder.ini"));
    // The first path lies in a folder that does not exist; the second is the folder created above.
    for (const QString& path : {dir_.filePath(QStringLiteral("gone/Z210_Metr.ini")), dir_.filePath(QStringLiteral("folder.ini"))}) {
        // Cleared on each pass so the count of two covers only this path's save.
        dialogs_.clear();
        form_.SetSettingsPath(path);
        z210::Probe(form_).SaveCurrentSettings()->trigger();
        ASSERT_EQ(dialogs_.size(), 2u) << path.toStdString();
        EXPECT_EQ(dialogs_[0].caption, U("ОШИБКА SaveIniFile()!!!"));
        // The second line of each message must begin with "Файл <path>: " and carry more text
        // after it, namely the system's reason.
        const QString where = U("Файл ") + path + U(": ");
        EXPECT_EQ(dialogs_[0].text.section(QLatin1Char('\n'), 0, 0), U("Не могу сохранить файл настроек приложения!"));
        EXPECT_EQ(dialogs_[1].text.section(QLatin1Char('\n'), 0, 0), U("Не могу сохранить файл настроек модуля!"));
        for (const auto& dialog : dialogs_) {
            const QString second = dialog.text.section(QLatin1Char('\n'), 1);
            EXPECT_TRUE(second.startsWith(where) && second.size() > where.size()) << second.toStdString();
        }
        // Neither path ends up as a regular file.
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
}

TEST_F(SettingsSaving, ClosingWithAutoSaveWritesTheFile) {
    ASSERT_TRUE(RunInit(true));
    ChangeTheSetUp();
    // Closing, not an explicit save, must write the file because auto-save is on.
    form_.close();
    auto file = z210::IniFile::Create(form_.SettingsFilePath());
    EXPECT_EQ(z210::settings::ReadDeviceSettings(*file).inputConnection, 0);
    EXPECT_TRUE(z210::settings::ReadAppSettings(*file).autoSave);
    EXPECT_EQ(z210::settings::ReadAppSettings(*file).serial, U("21040517"));
}

// Turns the generator on. Channel 1 has signal type 1 with sine amplitude, frequency and offset;
// channel 2 has type 0 with a constant level. Both fixtures load this text.
constexpr const char* kGeneratorSettings =
    "[Устройство Z210]\n"
    "ЦАП. Управление выводом данных=1\n"
    "ЦАП. Управление каналом 1=1\n"
    "ЦАП. Тип сигнала для канала 1=1\n"
    "ЦАП. Амплитуда синусоидального сигнала для канала 1, В=2.25\n"
    "ЦАП. Частота синусоидального сигнала для канала 1, кГц=3.5\n"
    "ЦАП. Смещение синусоидального сигнала для канала 1, В=0.125\n"
    "ЦАП. Управление каналом 2=1\n"
    "ЦАП. Тип сигнала для канала 2=0\n"
    "ЦАП. Амплитуда постоянного сигнала для канала 2, В=-1.5\n";

// The generator's panels save what they show while they are enabled; with "ЦАП" off (panels
// disabled) their keys keep the stored values.
TEST_F(SettingsSaving, TheGeneratorPanelsSaveWhileEnabled) {
    WriteSettings(kGeneratorSettings);
    ASSERT_TRUE(RunInit(true));
    z210::Probe(form_).SaveCurrentSettings()->trigger();
    auto file = z210::IniFile::Create(form_.SettingsFilePath());
    auto device = z210::settings::ReadDeviceSettings(*file);
    EXPECT_TRUE(device.dacEnabled);
    EXPECT_EQ(device.dac[0].signalType, 1);
    EXPECT_EQ(device.dac[0].sineAmplitude, 2.25);
    EXPECT_EQ(device.dac[0].sineFrequencyKhz, 3.5);
    EXPECT_EQ(device.dac[0].sineOffset, 0.125);
    EXPECT_EQ(device.dac[1].constantAmplitude, -1.5);

    // Writes 4 into the file directly, without the window, so the next save shows whether the
    // disabled panel overwrites it.
    z210::IniFile::Create(form_.SettingsFilePath())->WriteFloat(U("Устройство Z210"),
                                                          U("ЦАП. Амплитуда постоянного сигнала для канала 2, В"), 4);
    // Unticking the generator's flag disables its panels before the second save.
    z210::Probe(form_).DacFlagLMDCheckBox()->setChecked(false);
    z210::Probe(form_).SaveCurrentSettings()->trigger();
    device = z210::settings::ReadDeviceSettings(*file);
    EXPECT_FALSE(device.dacEnabled);
    EXPECT_EQ(device.dac[1].constantAmplitude, 4);  // disabled: not written
    // Channel 2's own enable key keeps its stored value as well.
    EXPECT_TRUE(device.dac[1].enabled);
    EXPECT_TRUE(dialogs_.empty());
}

class SettingsSavingWithoutDac : public z210test::WindowOnBench {
protected:
    SettingsSavingWithoutDac() : WindowOnBench([] {
        auto bench = z210sim::BenchOf(1, 0);
        // The only device on this bench has no DAC.
        bench.devices[0].hasDac = false;
        return bench;
    }()) {}
};

TEST_F(SettingsSavingWithoutDac, OnlyTheDacFlagIsWrittenForTheGenerator) {
    WriteSettings(kGeneratorSettings);
    ASSERT_TRUE(RunInit(true));
    z210::Probe(form_).SaveCurrentSettings()->trigger();
    auto file = z210::IniFile::Create(form_.SettingsFilePath());
    const auto device = z210::settings::ReadDeviceSettings(*file);
    // The flag is saved as off even though the file said 1, while the channel keys below keep the
    // file's values.
    EXPECT_FALSE(device.dacEnabled);
    EXPECT_TRUE(device.dac[0].enabled);
    EXPECT_EQ(device.dac[0].sineAmplitude, 2.25);
    EXPECT_EQ(device.dac[1].constantAmplitude, -1.5);
}

}  // namespace

