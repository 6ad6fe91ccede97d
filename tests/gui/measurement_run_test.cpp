// A multimeter run through the real window's start button on a noise-free simulated board: the
// values shown, a run refused without a channel, and the calibration that reaches the device.
// Device failures during a run: run_fault_sweep_test.cpp.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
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

// Four channels at 500 kHz: 125 kHz per channel; 0.1 s gives N = 16384 by the spectrum method.
constexpr double kFrameHz = 125000;
constexpr double kExactBinHz = 300 * kFrameHz / 16384;

z210sim::BenchSetup CleanBench() {
    z210sim::BenchSetup bench = z210sim::BenchOf(1, 0);
    z210sim::DeviceModel& board = bench.devices[0];
    board.inputs = {};
    board.inputs[0] = {{{Kind::Constant, 1.2345, 0, 0, 0}}};
    board.inputs[1] = {{{Kind::Sine, 1.5, kExactBinHz, 30, 0}}};
    board.inputs[2] = {{{Kind::Constant, -0.5, 0, 0, 0}, {Kind::Sine, 0.8, 1234.5, 0, 0}}};
    board.inputs[3] = {{{Kind::Constant, 0.25, 0, 0, 0}}};
    return bench;
}

// Channels 1 to 4 in common-ground mode: DC, AC, AC+DC and DC; the time key's "M" and "c" are Latin.
constexpr const char* kSettings =
    "[Устройство Z210]\n"
    "АЦП. Метод расчёта измеряемых величин=fft\n"
    "АЦП. Mаксимальное время сбора данных, c=0.1\n"
    "АЦП. Управление вводом данных=1\n"
    "АЦП. Управление режимом подключения каналов=0\n"
    "АЦП. Групповое управление каналами=0\n"
    "АЦП. Групповое управление типом измеряемого параметра=-1\n"
    "АЦП. Управление типом измеряемого параметра для канала 1=0\n"
    "АЦП. Управление типом измеряемого параметра для канала 2=1\n"
    "АЦП. Управление типом измеряемого параметра для канала 3=2\n"
    "АЦП. Управление типом измеряемого параметра для канала 4=0\n";

class MeasurementRun : public z210test::WindowOnBench {
protected:
    MeasurementRun() : WindowOnBench(CleanBench()) {
        std::string text = kSettings;
        for (int channel = 5; channel <= 32; ++channel)
            text += "АЦП. Управление каналом " + std::to_string(channel) + "=0\n";
        WriteSettings(text.c_str());
    }
    z210::TZ210AdcChannelFrame* Panel(int channel) { return z210::Probe(form_).AdcFrames()[static_cast<size_t>(channel - 1)]; }
    static double Shown(const QLineEdit* edit) {
        return z210::ParseDecimal<double>(edit->text().toStdString()).value_or(std::nan(""));
    }
    bool RecordShown() { return !std::isnan(Shown(Panel(4)->Value1LMDEdit)); }
    void Start() { z210::Probe(form_).StartMultimeterLMDSpeedButton()->click(); }
    bool Idle() {
        return z210::Probe(form_).Flags().RunEnded.load() && z210::Probe(form_).StartMultimeterLMDSpeedButton()->text() == U("С   Т   А   Р   Т") &&
               !z210::Probe(form_).StartMultimeterLMDSpeedButton()->isChecked();
    }
};

TEST_F(MeasurementRun, TheStartButtonShowsEachChannelsValuesUntilTheNextClick) {
    ASSERT_TRUE(RunInit(true));
    Start();
    ASSERT_TRUE(Eventually([this] { return RecordShown(); }));
    EXPECT_EQ(z210::Probe(form_).StartMultimeterLMDSpeedButton()->text(), U("С   Т   О   П"));
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_EQ(z210::Probe(form_).AcquisitionTimeLMDLabel()->text(), U("0.13"));  // 16384 samples at 125 kHz
    // mV and kHz with the default precision (2 decimals, frequencies 5).
    EXPECT_NEAR(Shown(Panel(1)->Value1LMDEdit), 1234.5, 0.011);
    EXPECT_EQ(Panel(1)->Value2LMDEdit->text(), U("--------"));
    EXPECT_NEAR(Shown(Panel(2)->Value1LMDEdit), 1500 / std::sqrt(2.0), 0.011);
    EXPECT_NEAR(Shown(Panel(2)->Value2LMDEdit), kExactBinHz / 1000, 1e-5);
    EXPECT_EQ(Panel(2)->Value2LabLMDLabel->text(), U("кГц"));
    EXPECT_NEAR(Shown(Panel(3)->Value1LMDEdit), 800 / std::sqrt(2.0), 0.1);  // off-bin: the window's leakage
    EXPECT_NEAR(Shown(Panel(3)->Value2LMDEdit), -500, 0.011);
    EXPECT_EQ(Panel(3)->Value2LabLMDLabel->text(), U("мВ"));

    Panel(4)->ChannelNumberLMDCheckBox->setChecked(false);  // a changed setting stops the run
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_EQ(z210::Probe(form_).AcquisitionTimeLMDLabel()->text(), U("----"));
    EXPECT_FALSE(z210::Probe(form_).AdcFlashLed()->Value());

    Start();  // a new run on the same device, without channel 4
    ASSERT_TRUE(Eventually([this] { return !std::isnan(Shown(Panel(1)->Value1LMDEdit)); }));
    EXPECT_EQ(Panel(4)->Value1LMDEdit->text(), U("--------"));
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(MeasurementRun, NoCheckedChannelIsRefused) {
    ASSERT_TRUE(RunInit(true));
    for (int channel = 1; channel <= 4; ++channel) Panel(channel)->ChannelNumberLMDCheckBox->setChecked(false);
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].text, U("Необходимо выбрать не менне одного активного канала!"));
}

// The values are right only because the window's working coefficients reach the device: with
// identity pairs the board's factory errors show.
TEST_F(MeasurementRun, TheWorkingCoefficientsReachTheDevice) {
    ASSERT_TRUE(RunInit(true));
    for (auto& pair : z210::Probe(form_).Calibration().WorkingCoefs.AdcCodeCoef) pair = {0.0, 1.0};
    Start();
    ASSERT_TRUE(Eventually([this] { return RecordShown(); }));
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_GT(std::fabs(Shown(Panel(1)->Value1LMDEdit) - 1234.5), 1.0);
}

}  // namespace
