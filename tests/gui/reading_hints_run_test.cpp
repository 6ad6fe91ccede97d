// What the window says about its readings on a noisy simulated board: a DC input and an
// unconnected one measured as AC show no frequency (dashes, with a hint) and the run goes on, a
// tone shows its frequency with its uncertainty in the hint, and a tone of too few cycles shows
// its value in the doubtful colour with the reason.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <string>

#include "decimal_text.h"
#include "eventually.h"
#include "window_on_bench.h"

namespace {

using Kind = z210sim::SignalTerm::Kind;
using z210test::Eventually;
using z210test::U;

z210sim::BenchSetup NoisyBench() {
    z210sim::BenchSetup bench = z210sim::BenchOf(1, 0);
    z210sim::DeviceModel& board = bench.devices[0];
    board.inputs = {};
    board.inputs[0] = {{{Kind::Constant, 1.0, 0, 0, 0}, {Kind::Noise, 1e-3, 0, 0, 0}}};
    board.inputs[1] = {{{Kind::Noise, 1e-3, 0, 0, 0}}};
    board.inputs[2] = {{{Kind::Sine, 1.0, 3000, 0, 0}, {Kind::Noise, 1e-3, 0, 0, 0}}};
    // Two cycles in the record of 0.13 s: inside the DC bins of the spectrum method.
    board.inputs[3] = {{{Kind::Constant, -0.2, 0, 0, 0}, {Kind::Sine, 0.5, 15, 0, 0}, {Kind::Noise, 1e-3, 0, 0, 0}}};
    return bench;
}

// Channels 1 to 4 as AC by the spectrum method, 4 as AC+DC; 125 kHz per channel, N = 16384.
constexpr const char* kSettings =
    "[Устройство Z210]\n"
    "АЦП. Метод расчёта измеряемых величин=fft\n"
    "АЦП. Mаксимальное время сбора данных, c=0.1\n"
    "АЦП. Управление вводом данных=1\n"
    "АЦП. Управление режимом подключения каналов=0\n"
    "АЦП. Групповое управление каналами=0\n"
    "АЦП. Групповое управление типом измеряемого параметра=-1\n"
    "АЦП. Управление типом измеряемого параметра для канала 1=1\n"
    "АЦП. Управление типом измеряемого параметра для канала 2=1\n"
    "АЦП. Управление типом измеряемого параметра для канала 3=1\n"
    "АЦП. Управление типом измеряемого параметра для канала 4=2\n";

class ReadingHintsRun : public z210test::WindowOnBench {
protected:
    ReadingHintsRun() : WindowOnBench(NoisyBench()) {
        std::string text = kSettings;
        for (int channel = 5; channel <= 32; ++channel) text += "АЦП. Управление каналом " + std::to_string(channel) + "=0\n";
        WriteSettings(text.c_str());
    }
    z210::TZ210AdcChannelFrame* Panel(int channel) { return z210::Probe(form_).AdcFrames()[static_cast<size_t>(channel - 1)]; }
    static double Shown(const QLineEdit* edit) {
        return z210::ParseDecimal<double>(edit->text().toStdString()).value_or(std::nan(""));
    }
    static bool Amber(const QLineEdit* edit) { return edit->styleSheet().contains(QStringLiteral("orange")); }
};

TEST_F(ReadingHintsRun, NoFrequencyWithoutAToneAndTheRunGoesOn) {
    ASSERT_TRUE(RunInit(true));
    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    // Three records shown (the noise's AC value on input 2 changes with each): the run went on past
    // the channels without a tone.
    int records = 0;
    QString last;
    ASSERT_TRUE(Eventually([&] {
        const QString now = Panel(2)->Value1LMDEdit->text();
        if (!std::isnan(Shown(Panel(2)->Value1LMDEdit)) && now != last) {
            last = now;
            ++records;
        }
        return records >= 3;
    }));
    EXPECT_TRUE(dialogs_.empty());
    for (const int channel : {1, 2}) {
        EXPECT_EQ(Panel(channel)->Value2LMDEdit->text(), U("--------")) << channel;
        EXPECT_TRUE(Panel(channel)->Value2LMDEdit->toolTip().contains(U("частота не определена"))) << channel;
        EXPECT_FALSE(std::isnan(Shown(Panel(channel)->Value1LMDEdit))) << channel;  // the AC value stays
    }
    EXPECT_NEAR(Shown(Panel(3)->Value2LMDEdit), 3.0, 1e-3);
    EXPECT_TRUE(Panel(3)->Value2LMDEdit->toolTip().startsWith(U("u = "))) << Panel(3)->Value2LMDEdit->toolTip().toStdString();
    EXPECT_FALSE(Amber(Panel(3)->Value1LMDEdit));
    EXPECT_TRUE(Amber(Panel(4)->Value1LMDEdit));  // AC of two cycles
    EXPECT_TRUE(Amber(Panel(4)->Value2LMDEdit));  // and the DC it leaks into
    EXPECT_TRUE(Panel(4)->Value2LMDEdit->toolTip().contains(U("мало периодов")));

    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    ASSERT_TRUE(Eventually([this] { return z210::Probe(form_).Flags().RunEnded.load(); }));
}

}  // namespace
