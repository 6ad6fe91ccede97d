// The "Генератор" page in the real window on the simulated bench: loading the panels and the
// output rate from the settings file, the masked entry typed through key events, Enter's clamps,
// the red state and the start button, the enabling by "ЦАП" and the channel boxes, and what a save
// would take.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "entry_state.h"
#include "window_on_bench.h"

namespace {

using z210test::U;
using Id = z210::settings::SettingId;

// Channel 1 a sine of 2.5 V at 1 kHz, channel 2 a constant of 2.5 V; every other value 2.5 too.
constexpr const char* kTwoChannels =
    "[Устройство Z210]\n"
    "ЦАП. Управление выводом данных=1\n"
    "ЦАП. Частота работы, кГц=250.3\n"
    "ЦАП. Управление каналом 1=1\n"
    "ЦАП. Тип сигнала для канала 1=1\n"
    "ЦАП. Амплитуда постоянного сигнала для канала 1, В=2.5\n"
    "ЦАП. Амплитуда синусоидального сигнала для канала 1, В=2.5\n"
    "ЦАП. Частота синусоидального сигнала для канала 1, кГц=1\n"
    "ЦАП. Смещение синусоидального сигнала для канала 1, В=2.5\n"
    "ЦАП. Управление каналом 2=1\n"
    "ЦАП. Тип сигнала для канала 2=0\n"
    "ЦАП. Амплитуда постоянного сигнала для канала 2, В=2.5\n"
    "ЦАП. Амплитуда синусоидального сигнала для канала 2, В=5\n"
    "ЦАП. Частота синусоидального сигнала для канала 2, кГц=1\n";

// The four value edits of a DAC channel panel.
enum class Field { Const, Amplitude, Frequency, Offset };

class GeneratorPage : public z210test::WindowOnBench {
protected:
    // Default bench unless a derived fixture passes another, as GeneratorWithoutDac does.
    explicit GeneratorPage(z210sim::BenchSetup bench = z210sim::DefaultBench()) : WindowOnBench(std::move(bench)) {}

    // Channels are 1-based here, while the panel list is 0-based.
    z210::TZ210DacChannelFrame* Panel(int channel) { return z210::Probe(form_).DacFrames()[static_cast<size_t>(channel - 1)]; }
    QLineEdit* Edit(int channel, Field field) {
        z210::TZ210DacChannelFrame* p = Panel(channel);
        switch (field) {
            case Field::Const: return p->ConstAmplitudeLMDEdit;
            case Field::Amplitude: return p->SinusAmplitudeLMDEdit;
            case Field::Frequency: return p->SinusFrequencyLMDEdit;
            // Offset falls through to the return below the switch, so any value outside the first
            // three cases also yields the offset edit.
            case Field::Offset: break;
        }
        return p->SinusOffsetLMDEdit;
    }
    // Types keys into an edit: "\b" Backspace, "\x7f" Delete, "\r" Enter, any other character itself.
    static void Type(QLineEdit* edit, const char* keys) {
        for (const char* k = keys; *k; ++k) {
            switch (*k) {
                case '\b': QTest::keyClick(edit, Qt::Key_Backspace); break;
                case '\x7f': QTest::keyClick(edit, Qt::Key_Delete); break;
                case '\r': QTest::keyClick(edit, Qt::Key_Return); break;
                default: QTest::keyClick(edit, *k); break;
            }
        }
    }
    // Selects all text and types keys.
    static void Retype(QLineEdit* edit, const char* keys) {
        // With the text selected, the first key replaces all of it: "3" over "2.500" becomes
        // "3.000".
        edit->selectAll();
        Type(edit, keys);
    }
    bool StartEnabled() const { return z210::Probe(form_).StartMultimeterLMDSpeedButton()->isEnabled(); }
};

TEST_F(GeneratorPage, TheFileLoadsThePanelsAndTheDeviceTakesTheOutputRate) {
    // kTwoChannels asks for 250.3 kHz, enables both channels and leaves out channel 2's sine
    // offset.
    WriteSettings(kTwoChannels);
    ASSERT_TRUE(RunInit(true));
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_TRUE(z210::Probe(form_).DacFlagLMDCheckBox()->isChecked());
    // 250.3 kHz is no rate of the device: it uses the nearest, 2 MHz / 8.
    EXPECT_EQ(z210::Probe(form_).Generator().DacFreq, 250000.0);
    EXPECT_EQ(z210::Probe(form_).DacRateLMDLabel()->text(), U("250.0"));

    z210::TZ210DacChannelFrame* sine = Panel(1);
    EXPECT_TRUE(sine->ChannelNumberLMDCheckBox->isChecked());
    EXPECT_EQ(sine->SignalTypeLMDComboBox->currentIndex(), 1);
    EXPECT_FALSE(sine->SinusParsLMDGroupBox->isHidden());
    EXPECT_TRUE(sine->ConstParsLMDGroupBox->isHidden());
    // Values show three decimals; the amplitude label switches to the RMS form for a sine with
    // non-zero frequency.
    EXPECT_EQ(sine->SinusAmplitudeLMDEdit->text(), U("2.500"));
    EXPECT_EQ(sine->SinusFrequencyLMDEdit->text(), U("1.000"));
    EXPECT_EQ(sine->SinusOffsetLMDEdit->text(), U("2.500"));
    EXPECT_EQ(sine->SinusAmplitudeLabLMDLabel->text(), U("Напряжение (скз), В"));
    EXPECT_TRUE(sine->SinusAmplitudeLMDEdit->isEnabled());

    z210::TZ210DacChannelFrame* level = Panel(2);
    EXPECT_EQ(level->SignalTypeLMDComboBox->currentIndex(), 0);
    EXPECT_FALSE(level->ConstParsLMDGroupBox->isHidden());
    EXPECT_TRUE(level->SinusParsLMDGroupBox->isHidden());
    EXPECT_EQ(level->ConstAmplitudeLMDEdit->text(), U("2.500"));
    // 3.536 is 5/√2 rounded to three decimals, the most a 1 kHz sine amplitude may hold here.
    EXPECT_EQ(level->SinusAmplitudeLMDEdit->text(), U("3.536")) << "the loading Enter clamps 5 V at 1 kHz";
    EXPECT_EQ(level->SinusOffsetLMDEdit->text(), U("0.000")) << "fallback";

    // The frequency panel stands right of the second channel panel, one pixel below its top.
    EXPECT_EQ(z210::Probe(form_).DacRateLMDSimplePanel()->pos(), QPoint(level->x() + level->width(), level->y() + 1));
    EXPECT_TRUE(z210::Probe(form_).DacRateLMDLabel()->isEnabled());
    // Loading leaves no field unconfirmed, so the start button is enabled.
    for (int channel : {1, 2})
        for (Field field : {Field::Const, Field::Amplitude, Field::Frequency, Field::Offset})
            EXPECT_FALSE(z210::IsEntryUnconfirmed(Edit(channel, field)));
    EXPECT_TRUE(StartEnabled());
}

TEST_F(GeneratorPage, ARefusedOutputRateIsShownOnceAndLoadingGoesOn) {
    // Makes every Z210_SetOutFreq call fail, so the rate set-up in InitDacsTabSheet is refused.
    z210sim::AddFault({"Z210_SetOutFreq", "", 0, z210sim::FaultRule::Action::Fail, Z210_ERR_INJECTED, 0});
    ASSERT_TRUE(RunInit(true));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, U("Ошибка InitDacsTabSheet()!"));
    EXPECT_EQ(dialogs_[0].text, U("Не могу установить чатоту вывода синхронных данных!"));
    EXPECT_EQ(dialogs_[0].kind, z210::DialogKind::Information);
    // The label keeps the requested rate because the device never returned a rounded one.
    EXPECT_EQ(z210::Probe(form_).DacRateLMDLabel()->text(), U("1000.0")) << "the requested rate of the default file";
    EXPECT_EQ(z210::Probe(form_).AdcRateLMDEdit()->text(), U("500.0")) << "the ADC rate is loaded after it";
}

TEST_F(GeneratorPage, TypingKeepsAVoltageInShape) {
    WriteSettings(kTwoChannels);
    ASSERT_TRUE(RunInit(true));
    struct Case {
        const char* what;
        int channel;
        Field field;
        int cursor;  // -1: all text selected
        const char* keys;
        const char* text;
        int cursorAfter;
        bool red;
    };
    // Each case gives the channel, field, cursor and keys, then the expected text, cursor and red
    // state. Keys the mask rejects (a minus in an amplitude, letters, a blank, or Backspace or
    // Delete that would remove the point) leave the text unchanged and the field unred.
    const Case cases[] = {
        {"7 before the 2 of the amplitude", 1, Field::Amplitude, 0, "7", "3.536", 2, true},
        {"1 after the point", 1, Field::Amplitude, 2, "1", "2.150", 3, true},
        {"3 over all of it", 1, Field::Amplitude, -1, "3", "3.000", 2, true},
        {"decimals in a row", 1, Field::Offset, 2, "123", "2.123", 5, true},
        {"a minus in the amplitude", 1, Field::Amplitude, 0, "-", "2.500", 0, false},
        {"a letter and a blank", 1, Field::Offset, 2, "x ", "2.500", 2, false},
        {"Backspace right before the point", 2, Field::Const, 1, "\b", "2.500", 0, false},
        {"Delete right before the point", 2, Field::Const, 1, "\x7f", "2.500", 1, false},
        {"a decimal erased", 2, Field::Const, 3, "\b", "2.000", 2, true},
        {"everything erased", 2, Field::Const, -1, "\b", "0.000", 0, true},
        {"a minus, then 7 over the 2", 2, Field::Const, 0, "-7", "-7.500", 3, true},
    };
    for (const Case& c : cases) {
        QLineEdit* edit = Edit(c.channel, c.field);
        // Every case starts from a confirmed 2.500, so the cases don't depend on one another.
        Retype(edit, "2.5\r");
        ASSERT_EQ(edit->text(), U("2.500")) << c.what;
        ASSERT_FALSE(z210::IsEntryUnconfirmed(edit)) << c.what;
        // A cursor of −1 selects all the text instead of placing the caret.
        c.cursor < 0 ? edit->selectAll() : edit->setCursorPosition(c.cursor);
        Type(edit, c.keys);
        EXPECT_EQ(edit->text(), U(c.text)) << c.what;
        EXPECT_EQ(edit->cursorPosition(), c.cursorAfter) << c.what;
        EXPECT_EQ(z210::IsEntryUnconfirmed(edit), c.red) << c.what;
        // Only this field is edited, so the start button follows its red state exactly.
        EXPECT_EQ(StartEnabled(), !c.red) << c.what;
        // Enter confirms the field, so no red field carries into the next case.
        Type(edit, "\r");
    }
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(GeneratorPage, EnterClampsTheValueAndSetsTheAmplitudeLabel) {
    WriteSettings(kTwoChannels);
    ASSERT_TRUE(RunInit(true));
    QLineEdit* level = Edit(2, Field::Const);
    level->setCursorPosition(0);
    Type(level, "-7");
    // The typed −7.5 is kept while typing; only Enter clamps it to −5 V.
    EXPECT_EQ(level->text(), U("-7.500")) << "below the range while typing";
    Type(level, "\r");
    EXPECT_EQ(level->text(), U("-5.000"));
    EXPECT_FALSE(z210::IsEntryUnconfirmed(level));

    QLineEdit* frequency = Edit(1, Field::Frequency);
    QLineEdit* amplitude = Edit(1, Field::Amplitude);
    QLabel* label = Panel(1)->SinusAmplitudeLabLMDLabel;
    struct Case {
        const char* entry;
        const char* frequency;
        const char* label;
    };
    // 0.0005 kHz rounds to 0.000, which is a constant output with the plain label. 450 clamps to
    // 400. 0.002 stays as the smallest value shown.
    const Case cases[] = {
        {"0.0005\r", "0.000", "Напряжение, В"},
        {"450\r", "400.000", "Напряжение (скз), В"},
        {"0.002\r", "0.002", "Напряжение (скз), В"},
    };
    for (const Case& c : cases) {
        Retype(frequency, c.entry);
        EXPECT_EQ(frequency->text(), U(c.frequency)) << c.entry;
        EXPECT_EQ(label->text(), U(c.label)) << c.entry;
        EXPECT_FALSE(z210::IsEntryUnconfirmed(frequency)) << c.entry;
    }

    // At frequency 0 the amplitude may reach 5 V. Setting 1 kHz again re-clamps it to 3.536 and
    // brings back the RMS label.
    Retype(frequency, "0\r");  // a constant output: the amplitude may reach 5 V
    Retype(amplitude, "5");
    EXPECT_EQ(amplitude->text(), U("5.000"));
    Type(amplitude, "\r");
    EXPECT_EQ(amplitude->text(), U("5.000"));
    EXPECT_EQ(label->text(), U("Напряжение, В"));
    Retype(frequency, "1\r");
    EXPECT_EQ(frequency->text(), U("1.000"));
    EXPECT_EQ(amplitude->text(), U("3.536"));
    EXPECT_EQ(label->text(), U("Напряжение (скз), В"));
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(GeneratorPage, TheStartButtonWaitsForEveryRedFieldAndALoadConfirmsThemAll) {
    WriteSettings(kTwoChannels);
    ASSERT_TRUE(RunInit(true));
    QLineEdit* offset = Edit(1, Field::Offset);
    QLineEdit* frequency = Edit(1, Field::Frequency);
    // Two fields are made red: offset by typing at the caret, frequency by replacing its text.
    // Start stays disabled until both are confirmed with Enter.
    offset->setCursorPosition(2);
    Type(offset, "1");
    Retype(frequency, "2");
    EXPECT_TRUE(z210::IsEntryUnconfirmed(frequency));
    EXPECT_FALSE(StartEnabled());
    Type(offset, "\r");
    EXPECT_FALSE(StartEnabled()) << "the frequency is still red";
    Type(frequency, "\r");
    EXPECT_TRUE(StartEnabled());

    // A field left red holds the file's value after the next loading, confirmed.
    Type(offset, "7");
    ASSERT_FALSE(StartEnabled());
    // Reloading with RunInit puts the file's value back into the red field and confirms it.
    ASSERT_TRUE(RunInit(true));
    EXPECT_EQ(offset->text(), U("2.500"));
    EXPECT_FALSE(z210::IsEntryUnconfirmed(offset));
    EXPECT_TRUE(StartEnabled());
}

TEST_F(GeneratorPage, TextThatIsNoNumberIsReportedAndStaysRed) {
    WriteSettings(kTwoChannels);
    ASSERT_TRUE(RunInit(true));
    QLineEdit* offset = Edit(1, Field::Offset);
    offset->setCursorPosition(3);
    // A minus at position 3 is accepted into the text but leaves no number. The edit-change
    // handler reports it at once, and Enter reports a conversion error. The field stays red
    // throughout.
    Type(offset, "-");  // a minus inside the number
    EXPECT_EQ(offset->text(), U("2.5-00"));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, U("Ошибка DacParsLMDEditChange()!!!"));
    EXPECT_EQ(dialogs_[0].text, U("Обнаружена неустранимая ошибка!"));
    EXPECT_TRUE(z210::IsEntryUnconfirmed(offset));
    EXPECT_FALSE(StartEnabled());
    Type(offset, "\r");
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_EQ(dialogs_[1].caption, U("Ошибка DacParsLMDEditKeyPress()!!!"));
    EXPECT_EQ(dialogs_[1].text, U("Обнаружена ошибка преобразования строки в число."));
    EXPECT_TRUE(z210::IsEntryUnconfirmed(offset));

    QLineEdit* frequency = Edit(1, Field::Frequency);
    // Frequency text with two points also stays as typed after Enter, with its own dialog.
    Retype(frequency, "1..2\r");
    ASSERT_EQ(dialogs_.size(), 3u);
    EXPECT_EQ(dialogs_[2].caption, U("Ошибка DacFreqLMDEditKeyPress()!!!"));
    EXPECT_EQ(frequency->text(), U("1..2"));
    EXPECT_TRUE(z210::IsEntryUnconfirmed(frequency));
}

TEST_F(GeneratorPage, TheBoxesEnableThePanelsAndTheTypeChoosesTheParameters) {
    WriteSettings(kTwoChannels);
    ASSERT_TRUE(RunInit(true));
    z210::TZ210DacChannelFrame* panel = Panel(2);
    // Unchecking a channel disables its controls but not the check box itself.
    panel->ChannelNumberLMDCheckBox->setChecked(false);
    EXPECT_TRUE(panel->ChannelNumberLMDCheckBox->isEnabled());
    EXPECT_FALSE(panel->SignalTypeLMDComboBox->isEnabled());
    EXPECT_FALSE(panel->ConstAmplitudeLMDEdit->isEnabled());

    z210::Probe(form_).DacFlagLMDCheckBox()->setChecked(false);
    for (int channel : {1, 2}) {
        EXPECT_FALSE(Panel(channel)->ChannelNumberLMDCheckBox->isEnabled()) << channel;
        EXPECT_FALSE(Panel(channel)->SinusFrequencyLMDEdit->isEnabled()) << channel;
    }
    // Turning the DAC box back on re-enables each panel by its own box. Channel 2's box is still
    // off, so its type stays disabled.
    z210::Probe(form_).DacFlagLMDCheckBox()->setChecked(true);  // each panel by its own box
    EXPECT_TRUE(Panel(1)->SinusFrequencyLMDEdit->isEnabled());
    EXPECT_TRUE(panel->ChannelNumberLMDCheckBox->isEnabled());
    EXPECT_FALSE(panel->SignalTypeLMDComboBox->isEnabled());
    panel->ChannelNumberLMDCheckBox->setChecked(true);
    EXPECT_TRUE(panel->ConstAmplitudeLMDEdit->isEnabled());

    panel->SignalTypeLMDComboBox->setCurrentIndex(1);
    EXPECT_FALSE(panel->SinusParsLMDGroupBox->isHidden());
    EXPECT_TRUE(panel->ConstParsLMDGroupBox->isHidden());
    // With no type selected, both parameter groups are hidden.
    panel->SignalTypeLMDComboBox->setCurrentIndex(-1);
    EXPECT_TRUE(panel->SinusParsLMDGroupBox->isHidden());
    EXPECT_TRUE(panel->ConstParsLMDGroupBox->isHidden());
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(GeneratorPage, EnterAndTheBoxesStopARunButTypingDoesNot) {
    WriteSettings(kTwoChannels);
    ASSERT_TRUE(RunInit(true));
    QLineEdit* offset = Edit(1, Field::Offset);
    // Unchecks and clicks the start button, then reports whether the DAC thread is running.
    const auto start = [this] {
        z210::Probe(form_).StartMultimeterLMDSpeedButton()->setChecked(false);  // the acquisition thread brings it up after a run
        z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
        return z210::Probe(form_).Flags().DacThreadRunning.load();
    };
    ASSERT_TRUE(start());
    Type(offset, "1");
    EXPECT_TRUE(z210::Probe(form_).Flags().DacThreadRunning) << "typing";
    Type(offset, "\r");
    EXPECT_FALSE(z210::Probe(form_).Flags().DacThreadRunning) << "Enter";
    ASSERT_TRUE(start());
    // Changing the signal type stops a run just as Enter and the channel box do.
    Panel(2)->SignalTypeLMDComboBox->setCurrentIndex(1);
    EXPECT_FALSE(z210::Probe(form_).Flags().DacThreadRunning) << "signal type";
    ASSERT_TRUE(start());
    Panel(2)->ChannelNumberLMDCheckBox->setChecked(false);
    EXPECT_FALSE(z210::Probe(form_).Flags().DacThreadRunning) << "channel box";
}

TEST_F(GeneratorPage, ASaveTakesTheEnabledControlsThatHoldAValue) {
    WriteSettings(kTwoChannels);
    ASSERT_TRUE(RunInit(true));
    Panel(2)->ChannelNumberLMDCheckBox->setChecked(false);
    Retype(Edit(1, Field::Amplitude), "1\r");
    // A lone minus leaves the frequency holding no number, so its captured value must stay as
    // preset.
    Retype(Edit(1, Field::Frequency), "-");  // no number

    z210::settings::DeviceSettings device;
    // Preset to 7 kHz to show that a field holding no number leaves the value unchanged.
    device.dac[0].sineFrequencyKhz = 7.0;
    z210::Probe(form_).Generator().CaptureSettings(device);
    EXPECT_TRUE(device.dacEnabled);
    EXPECT_TRUE(device.dac[0].enabled);
    EXPECT_EQ(device.dac[0].signalType, 1);
    EXPECT_EQ(device.dac[0].sineAmplitude, 1.0);
    EXPECT_EQ(device.dac[0].sineFrequencyKhz, 7.0) << "the field holds no number: the value stays";
    EXPECT_FALSE(device.dac[1].enabled);
    // Channel 2 is disabled, yet its constant amplitude still reads 2.5 after the capture.
    EXPECT_EQ(device.dac[1].constantAmplitude, 2.5);

    const z210::GeneratorPage& page = z210::Probe(form_).Generator();
    EXPECT_TRUE(page.SavesDacKey(Id::DacSineAmplitude, 0));
    EXPECT_FALSE(page.SavesDacKey(Id::DacSineFrequency, 0));
    // Channel 2's box is still enabled, so its key is saved, but its disabled type and amplitude
    // are not.
    EXPECT_TRUE(page.SavesDacKey(Id::DacChannel, 1));
    EXPECT_FALSE(page.SavesDacKey(Id::DacSignalType, 1));
    EXPECT_FALSE(page.SavesDacKey(Id::DacConstantAmplitude, 1));
    EXPECT_FALSE(page.SavesDacKey(Id::DacEnabled, 0)) << "not a channel's key";
    // With the DAC box off, even channel 1's keys are no longer saved.
    z210::Probe(form_).DacFlagLMDCheckBox()->setChecked(false);
    EXPECT_FALSE(page.SavesDacKey(Id::DacChannel, 0));
    EXPECT_FALSE(page.SavesDacKey(Id::DacSineAmplitude, 0));
}

z210sim::BenchSetup BoardWithoutDac() {
    // A bench with a single default board whose DAC is removed.
    z210sim::BenchSetup bench;
    bench.devices.push_back(z210sim::DefaultBoard(1));
    bench.devices.back().hasDac = false;
    return bench;
}

class GeneratorWithoutDac : public GeneratorPage {
protected:
    GeneratorWithoutDac() : GeneratorPage(BoardWithoutDac()) {}
};

TEST_F(GeneratorWithoutDac, ThePanelsShowQuestionMarksAndStayDisabled) {
    WriteSettings(kTwoChannels);
    ASSERT_TRUE(RunInit(true));
    EXPECT_TRUE(dialogs_.empty());
    // Without a DAC the output rate is never sent to the device.
    EXPECT_EQ(z210sim::CallCount("Z210_SetOutFreq"), 0u);
    EXPECT_FALSE(z210::Probe(form_).DacFlagLMDCheckBox()->isChecked());
    EXPECT_FALSE(z210::Probe(form_).DacFlagLMDCheckBox()->isEnabled());
    for (int channel : {1, 2}) {
        z210::TZ210DacChannelFrame* panel = Panel(channel);
        EXPECT_FALSE(panel->isEnabled()) << channel;
        EXPECT_FALSE(panel->ChannelNumberLMDCheckBox->isChecked()) << channel;
        EXPECT_EQ(panel->SignalTypeLMDComboBox->currentIndex(), -1) << channel;
        for (Field field : {Field::Const, Field::Amplitude, Field::Frequency, Field::Offset})
            EXPECT_EQ(Edit(channel, field)->text(), U("?????")) << channel;
    }
    EXPECT_EQ(z210::Probe(form_).DacRateLMDLabel()->text(), U("?????"));
    EXPECT_FALSE(z210::Probe(form_).DacRateLMDLabel()->isEnabled());
    const z210::TZ210DacChannelFrame* second = Panel(2);
    // Without a DAC the rate panel sits 3 pixels below the second panel's top, instead of 1.
    EXPECT_EQ(z210::Probe(form_).DacRateLMDSimplePanel()->pos(), QPoint(second->x() + second->width(), second->y() + 3));

    // Keys reach no rule: the handlers do nothing without a DAC.
    EXPECT_TRUE(z210::Probe(form_).Generator().GeneratorSignalKeyPress(Panel(1)->SinusAmplitudeLMDEdit, {z210::KeyKind::Character, U'x'}));
    EXPECT_FALSE(z210::IsEntryUnconfirmed(Panel(1)->SinusAmplitudeLMDEdit));
}

}  // namespace
