// The multimeter's displays never pass an old number off as a live one: after a stop every value
// is dimmed with the hint "значение последнего измерения", a channel whose range, type or check
// box changes shows no number until its next reading, the captions over the displays follow the
// channel's type, and one line says what is measured. Real window, simulated bench.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "adc/rules/value_look.h"
#include "eventually.h"
#include "window_on_bench.h"

namespace {

using Kind = z210sim::SignalTerm::Kind;
using z210test::Eventually;
using z210test::U;

constexpr double kFrameHz = 125000;  // four channels at 500 kHz

// Input 1 a level, 2 a sine, 3 both, 4 beyond its 10 V range.
z210sim::BenchSetup FourInputs() {
    z210sim::BenchSetup bench = z210sim::BenchOf(1, 0);
    z210sim::DeviceModel& board = bench.devices[0];
    board.inputs = {};
    board.inputs[0] = {{{Kind::Constant, 1.2345, 0, 0, 0}}};
    board.inputs[1] = {{{Kind::Sine, 1.5, 300 * kFrameHz / 16384, 30, 0}}};
    board.inputs[2] = {{{Kind::Constant, -0.5, 0, 0, 0}, {Kind::Sine, 0.8, 1234.5, 0, 0}}};
    board.inputs[3] = {{{Kind::Constant, 12.0, 0, 0, 0}}};
    return bench;
}

// Channels 1 to 4 in common-ground mode: DC, AC, AC+DC, DC; the rest unchecked.
std::string Settings(const char* method, const char* amplitude, const char* seconds) {
    std::string text = "[Устройство Z210]\n";
    text += std::string("АЦП. Метод расчёта измеряемых величин=") + method + "\n";
    text += std::string("АЦП. Тип амплитуды=") + amplitude + "\n";
    text += std::string("АЦП. Mаксимальное время сбора данных, c=") + seconds + "\n";
    text += "АЦП. Управление вводом данных=1\nАЦП. Управление режимом подключения каналов=0\n"
            "АЦП. Групповое управление каналами=0\nАЦП. Групповое управление типом измеряемого параметра=-1\n"
            "АЦП. Управление типом измеряемого параметра для канала 1=0\n"
            "АЦП. Управление типом измеряемого параметра для канала 2=1\n"
            "АЦП. Управление типом измеряемого параметра для канала 3=2\n"
            "АЦП. Управление типом измеряемого параметра для канала 4=0\n";
    for (int channel = 5; channel <= 32; ++channel) text += "АЦП. Управление каналом " + std::to_string(channel) + "=0\n";
    return text;
}

bool ShowsNumber(const QLineEdit* edit) { return !edit->text().isEmpty() && !edit->text().contains(QLatin1String("--")); }

QString Colour(bool overRange, bool stale, bool doubtful = false) {
    return QStringLiteral("color: ") + QString::fromStdString(z210::LookOf(overRange, {doubtful, false, {}}, stale, true).colour) +
           ";";
}

// The colour a live display's style turns into once its run has stopped: the same one, dimmed.
QString StaleColourOf(const QString& liveStyle) {
    for (const bool overRange : {true, false})
        for (const bool doubtful : {true, false})
            if (liveStyle.contains(Colour(overRange, false, doubtful))) return Colour(overRange, true, doubtful);
    return QStringLiteral("no live colour");
}

class StaleValues : public z210test::WindowOnBench {
protected:
    StaleValues() : WindowOnBench(FourInputs()) { WriteSettings(Settings("fft", "rms", "0.1").c_str()); }

    z210::TZ210AdcChannelFrame* Panel(int channel) { return z210::Probe(form_).AdcFrames()[static_cast<size_t>(channel - 1)]; }
    QPushButton* StartButton() { return z210::Probe(form_).StartMultimeterLMDSpeedButton(); }
    bool Idle() {
        return z210::Probe(form_).Flags().RunEnded.load() && StartButton()->text() == U("С   Т   А   Р   Т") &&
               !StartButton()->isChecked();
    }
    // A run until every checked channel shows a number, then its stop.
    void RunAndStop() {
        StartButton()->click();
        ASSERT_TRUE(Eventually([this] {
            for (int channel = 1; channel <= 4; ++channel)
                if (!ShowsNumber(Panel(channel)->Value1LMDEdit)) return false;
            return true;
        }));
        StartButton()->click();
        ASSERT_TRUE(Eventually([this] { return Idle(); }));
    }
    // The display holds no number, no mark and no hint.
    static void ExpectCleared(const z210::TZ210AdcChannelFrame* panel, const char* what) {
        for (const QLineEdit* edit : {panel->Value1LMDEdit, panel->Value2LMDEdit}) {
            EXPECT_EQ(edit->text(), U("--------")) << what << " " << panel->ChannelIndex + 1;
            EXPECT_TRUE(edit->toolTip().isEmpty()) << what << " " << panel->ChannelIndex + 1;
            EXPECT_TRUE(edit->styleSheet().contains(Colour(false, false))) << what << " " << panel->ChannelIndex + 1;
        }
        EXPECT_FALSE(panel->StaleShown()) << what;
        EXPECT_FALSE(panel->OverRangeShown()) << what;
    }
};

TEST_F(StaleValues, AfterAStopEveryValueIsDimmedWithTheHintAndTheNextRunIsLiveAgain) {
    ASSERT_TRUE(RunInit(true));
    StartButton()->click();
    ASSERT_TRUE(Eventually([this] { return ShowsNumber(Panel(4)->Value1LMDEdit) && ShowsNumber(Panel(1)->Value1LMDEdit); }));
    EXPECT_TRUE(Panel(1)->Value1LMDEdit->styleSheet().contains(Colour(false, false)));
    EXPECT_FALSE(Panel(1)->Value1LMDEdit->toolTip().startsWith(U(z210::kStaleValueHint.data())));
    EXPECT_TRUE(Panel(4)->Value1LMDEdit->styleSheet().contains(Colour(true, false)));
    std::vector<QString> liveStyles;
    for (int channel = 1; channel <= 4; ++channel) liveStyles.push_back(Panel(channel)->Value1LMDEdit->styleSheet());
    StartButton()->click();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));

    const QString stale = U(std::string(z210::kStaleValueHint).c_str());
    for (int channel = 1; channel <= 4; ++channel) {
        const z210::TZ210AdcChannelFrame* panel = Panel(channel);
        EXPECT_TRUE(panel->StaleShown()) << channel;
        EXPECT_TRUE(ShowsNumber(panel->Value1LMDEdit)) << channel << ": the number stays";
        EXPECT_TRUE(panel->Value1LMDEdit->toolTip().startsWith(stale)) << channel;
        EXPECT_TRUE(panel->Value1LMDEdit->styleSheet().contains(StaleColourOf(liveStyles[static_cast<size_t>(channel - 1)])))
            << channel << ": " << panel->Value1LMDEdit->styleSheet().toStdString();
    }
    // The second displays: a frequency and a DC value are old too; a DC channel's placeholder
    // claims no value.
    EXPECT_TRUE(Panel(2)->Value2LMDEdit->toolTip().startsWith(stale));
    EXPECT_TRUE(Panel(3)->Value2LMDEdit->toolTip().startsWith(stale));
    EXPECT_FALSE(Panel(1)->Value2LMDEdit->toolTip().contains(stale));
    // Over range stays red, dimmed, and keeps saying why.
    EXPECT_TRUE(Panel(4)->OverRangeShown());
    EXPECT_TRUE(Panel(4)->Value1LMDEdit->styleSheet().contains(Colour(true, true)));
    EXPECT_TRUE(Panel(1)->Value1LMDEdit->styleSheet().contains(Colour(false, true)));
    EXPECT_TRUE(Panel(4)->Value1LMDEdit->toolTip().contains(U(z210::TZ210AdcChannelFrame::kOverRangeHint)));
    // An unchecked channel was not measured: nothing to mark.
    EXPECT_FALSE(Panel(5)->Value1LMDEdit->toolTip().contains(stale));

    StartButton()->click();
    ASSERT_TRUE(Eventually([this] { return ShowsNumber(Panel(1)->Value1LMDEdit) && !Panel(1)->StaleShown(); }));
    EXPECT_TRUE(Panel(1)->Value1LMDEdit->styleSheet().contains(Colour(false, false)));
    EXPECT_FALSE(Panel(1)->Value1LMDEdit->toolTip().contains(stale));
    StartButton()->click();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_TRUE(dialogs_.empty());
}

// Each change of a channel's set-up after a stop: the channels it changes lose their numbers
// until their next reading, the others keep theirs, dimmed.
TEST_F(StaleValues, AChangedSetUpClearsItsChannelsOnly) {
    using Step = std::function<void()>;
    const struct {
        const char* what;
        Step change;
        std::set<int> cleared;
    } rows[] = {
        {"input 4's range 10 V -> 0.2 V", [this] { Panel(4)->InputRangeLMDComboBox->setCurrentIndex(5); }, {4}},
        {"input 3's type AC+DC -> DC", [this] { Panel(3)->ParTypeLMDComboBox->setCurrentIndex(0); }, {3}},
        {"input 2 unticked and ticked again",
         [this] {
             Panel(2)->ChannelNumberLMDCheckBox->setChecked(false);
             Panel(2)->ChannelNumberLMDCheckBox->setChecked(true);
         },
         {2}},
        {"the group's range", [this] { z210::Probe(form_).Multimeter().Controls().AllInputRangeLMDComboBox->setCurrentIndex(3); },
         {1, 2, 3, 4}},
        {"the group's type: AC+DC (input 3 has it already)",
         [this] { z210::Probe(form_).Multimeter().Controls().AllParTypeLMDComboBox->setCurrentIndex(2); },
         {1, 2, 4}},
        {"\"Все каналы\": inputs 1 to 4 stay ticked",
         [this] { z210::Probe(form_).Multimeter().Controls().AllChannelsLMDCheckBox->click(); }, {}},
        {"the connection mode", [this] { z210::Probe(form_).Multimeter().Controls().InputConnectionModeLMDComboBox->setCurrentIndex(1); },
         {1, 2, 3, 4}},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(RunInit(true)) << row.what;  // the file's set-up again
        RunAndStop();
        row.change();
        for (int channel = 1; channel <= 4; ++channel) {
            if (row.cleared.count(channel)) {
                ExpectCleared(Panel(channel), row.what);
            } else {
                EXPECT_TRUE(Panel(channel)->StaleShown()) << row.what << " " << channel;
                EXPECT_TRUE(ShowsNumber(Panel(channel)->Value1LMDEdit)) << row.what << " " << channel;
            }
        }
    }
    // The next reading fills a cleared channel again: input 4 on 0.2 V, over range.
    ASSERT_TRUE(RunInit(true));
    RunAndStop();
    Panel(4)->InputRangeLMDComboBox->setCurrentIndex(5);
    StartButton()->click();
    ASSERT_TRUE(Eventually([this] { return ShowsNumber(Panel(4)->Value1LMDEdit); }));
    EXPECT_TRUE(Panel(4)->OverRangeShown());
    EXPECT_NEAR(Panel(4)->Value1LMDEdit->text().toDouble(), 200.0, 0.1);
    StartButton()->click();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(StaleValues, TheCaptionsFollowTheChannelsType) {
    ASSERT_TRUE(RunInit(true));
    z210::TZ210AdcChannelFrame* panel = Panel(3);
    const struct {
        int type;
        bool checked;
        const char* value1;
        const char* value2;
    } rows[] = {
        {0, true, "DC", ""}, {1, true, "AC", "Частота"}, {2, true, "AC", "DC"}, {1, false, "", ""}, {2, true, "AC", "DC"},
    };
    for (const auto& row : rows) {
        panel->ChannelNumberLMDCheckBox->setChecked(row.checked);
        panel->ParTypeLMDComboBox->setCurrentIndex(row.type);
        EXPECT_EQ(panel->Value1CaptionLabel->text(), U(row.value1)) << row.type << row.checked;
        EXPECT_EQ(panel->Value2CaptionLabel->text(), U(row.value2)) << row.type << row.checked;
    }
    // A run shows them as the loaded set-up has them.
    ASSERT_TRUE(RunInit(true));
    StartButton()->click();
    ASSERT_TRUE(Eventually([this] { return ShowsNumber(Panel(2)->Value2LMDEdit); }));
    EXPECT_EQ(Panel(1)->Value1CaptionLabel->text(), U("DC"));
    EXPECT_EQ(Panel(1)->Value2CaptionLabel->text(), QString());
    EXPECT_EQ(Panel(2)->Value1CaptionLabel->text(), U("AC"));
    EXPECT_EQ(Panel(2)->Value2CaptionLabel->text(), U("Частота"));
    EXPECT_EQ(Panel(3)->Value2CaptionLabel->text(), U("DC"));
    EXPECT_EQ(Panel(5)->Value1CaptionLabel->text(), QString());
    StartButton()->click();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
}

// The summary follows the settings file and the device's rate; its hint says where to change it.
TEST_F(StaleValues, TheSummarySaysWhatIsMeasuredAndWhereToChangeIt) {
    const struct {
        std::string settings;
        const char* expected;
    } rows[] = {
        {Settings("fft", "rms", "0.1"), "Метод: fft (спектр) | запись 0.131 с, N = 16384 | AC: rms (СКЗ)"},
        {Settings("sum", "amp", "0.2"), "Метод: sum (взвешенные суммы) | запись 0.200 с, N = 25000 | AC: amp (амплитуда)"},
    };
    const QLabel* summary = z210::Probe(form_).Multimeter().Controls().MeasurementSummaryLabel;
    for (const auto& row : rows) {
        WriteSettings(row.settings.c_str());
        ASSERT_TRUE(RunInit(true));
        EXPECT_EQ(summary->text(), U(row.expected));
        StartButton()->click();
        ASSERT_TRUE(Eventually([this] { return ShowsNumber(Panel(1)->Value1LMDEdit); }));
        EXPECT_EQ(summary->text(), U(row.expected)) << "the run's own N";
        StartButton()->click();
        ASSERT_TRUE(Eventually([this] { return Idle(); }));
    }
    const QString hint = summary->toolTip();
    EXPECT_TRUE(hint.contains(form_.SettingsFilePath())) << hint.toStdString();
    for (const char* key : {"АЦП. Метод расчёта измеряемых величин", "АЦП. Mаксимальное время сбора данных, c",
                            "АЦП. Тип амплитуды", "[Устройство Z210]"})
        EXPECT_TRUE(hint.contains(U(key))) << key;
    EXPECT_TRUE(dialogs_.empty());
}

}  // namespace
