// The generator and the multimeter together through the real window: the simulated bench wires
// DAC 1 to input 1 and DAC 2 to input 2, so a run started with the start button measures on the
// inputs exactly what the panels of the "Генератор" page ask the outputs for.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <string>

#include "decimal_text.h"
#include "eventually.h"
#include "window_on_bench.h"
#include "z210_ranges.h"

namespace {

using z210test::Eventually;

// Inputs 1 (AC: a 1 kHz sine of 1 V RMS from DAC 1) and 2 (DC: -2.5 V from DAC 2), common ground,
// spectrum method; more decimals than the default so the figures can be read off the panels.
constexpr const char* kSettings =
    "[Устройство Z210]\n"
    "АЦП. Метод расчёта измеряемых величин=fft\n"
    "АЦП. Mаксимальное время сбора данных, c=0.1\n"
    "АЦП. Управление вводом данных=1\n"
    "АЦП. Управление режимом подключения каналов=0\n"
    "АЦП. Групповое управление каналами=0\n"
    "АЦП. Групповое управление типом измеряемого параметра=-1\n"
    "АЦП. Управление типом измеряемого параметра для канала 1=1\n"
    "АЦП. Управление типом измеряемого параметра для канала 2=0\n"
    "АЦП. Диапазон 10.0 В. DC precision=4\n"
    "АЦП. Диапазон 10.0 В. AC precision=4\n"
    "АЦП. Диапазон 10.0 В. FR precision=8\n"
    "ЦАП. Управление выводом данных=1\n"
    "ЦАП. Управление каналом 1=1\n"
    "ЦАП. Тип сигнала для канала 1=1\n"
    "ЦАП. Амплитуда синусоидального сигнала для канала 1, В=1\n"
    "ЦАП. Частота синусоидального сигнала для канала 1, кГц=1\n"
    "ЦАП. Смещение синусоидального сигнала для канала 1, В=0\n"
    "ЦАП. Управление каналом 2=1\n"
    "ЦАП. Тип сигнала для канала 2=0\n"
    "ЦАП. Амплитуда постоянного сигнала для канала 2, В=-2.5\n";

class Loopback : public z210test::WindowOnBench {
protected:
    Loopback() {
        std::string text = kSettings;
        for (int channel = 3; channel <= 32; ++channel)
            text += "АЦП. Управление каналом " + std::to_string(channel) + "=0\n";
        WriteSettings(text.c_str());
    }
    double Shown(int channel, bool second) {
        const z210::TZ210AdcChannelFrame* panel = z210::Probe(form_).AdcFrames()[static_cast<size_t>(channel - 1)];
        const QLineEdit* edit = second ? panel->Value2LMDEdit : panel->Value1LMDEdit;
        return z210::ParseDecimal<double>(edit->text().toStdString()).value_or(std::nan(""));
    }
};

TEST_F(Loopback, TheInputsMeasureWhatTheOutputsPlay) {
    ASSERT_TRUE(RunInit(true));
    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    ASSERT_TRUE(Eventually([this] { return !std::isnan(Shown(2, false)) && !std::isnan(Shown(1, true)); }));
    const double rmsMillivolts = Shown(1, false), frequencyKhz = Shown(1, true), dcMillivolts = Shown(2, false);
    z210::Probe(form_).StartMultimeterLMDSpeedButton()->click();
    ASSERT_TRUE(Eventually([this] { return z210::Probe(form_).Flags().RunEnded.load(); }));
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_NEAR(rmsMillivolts, 1000.0, 1.0);      // 1e-3 relative
    EXPECT_NEAR(frequencyKhz, 1.0, 1e-5);         // 1e-5 relative
    const double codeMillivolts = 5000.0 / z210::kDacCodesPer5Volts;
    EXPECT_NEAR(dcMillivolts, -2500.0, codeMillivolts);  // one DAC code
    std::printf("loopback: %.4f mV rms at %.8f kHz on input 1, %.4f mV on input 2\n", rmsMillivolts, frequencyKhz,
                dcMillivolts);
}

}  // namespace
