// Start/stop cycles of runs through the real window's start button, on a configured device: each
// cycle clicks start, lets the run go on for a moment (none, a random pause, or until its first
// record was converted), clicks again and waits until the window is idle. A cycle fails when its
// run does not start, its stop does not end it within kStopLimitMs, the device is left with a
// stream enabled, or a dialog appears. Shared by the GUI test (a few cycles) and
// bench/metr_run_figures --cycles (many).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Z210mainform.h"
#include "dialogs.h"

namespace z210test {

inline constexpr int kStopLimitMs = 10000;

// Settings of a run with ADC and DAC: all 32 inputs by the spectrum method, each measured as
// AC+DC, and both DAC channels playing sines (looped back to inputs 1 and 2). The acquisition time
// and the ADC rate are left to the caller.
inline constexpr const char* kAdcAndDacSettings =
    "[Устройство Z210]\n"
    "АЦП. Метод расчёта измеряемых величин=fft\n"
    "АЦП. Управление вводом данных=1\n"
    "АЦП. Управление режимом подключения каналов=0\n"
    "АЦП. Групповое управление каналами=1\n"
    "АЦП. Групповое управление типом измеряемого параметра=2\n"
    "ЦАП. Управление выводом данных=1\n"
    "ЦАП. Управление каналом 1=1\n"
    "ЦАП. Тип сигнала для канала 1=1\n"
    "ЦАП. Амплитуда синусоидального сигнала для канала 1, В=1\n"
    "ЦАП. Частота синусоидального сигнала для канала 1, кГц=1\n"
    "ЦАП. Управление каналом 2=1\n"
    "ЦАП. Тип сигнала для канала 2=1\n"
    "ЦАП. Амплитуда синусоидального сигнала для канала 2, В=2\n"
    "ЦАП. Частота синусоидального сигнала для канала 2, кГц=3\n";
// The acquisition-time key (its "M" and final "c" are Latin letters) with the short records of the
// cycles: 0.1 s.
inline constexpr const char* kShortRecordSetting = "АЦП. " "M" "аксимальное время сбора данных, " "c" "=0.1\n";

struct CycleOptions {
    int cycles = 20;
    int longestPauseMs = 300;  // the random pause before a stop is up to this long
    unsigned seed = 210;
    std::function<void(int done)> afterCycle;  // called after each good cycle (may be empty)
};

struct CycleOutcome {
    int cycles = 0;           // cycles that ended cleanly
    int recordsBeforeStop = 0;  // of these, runs that converted a record before their stop
    std::vector<double> stopMs;  // per cycle: the stop click until the window is idle
    std::string failure;      // empty, or what went wrong first (the cycling ends there)
};

// Cycles runs of `form`, whose device is configured and whose settings have been applied;
// `dialogs` is what the test's dialog handler has recorded (it must not grow).
CycleOutcome CycleRuns(z210::TMainForm& form, const std::vector<z210::DialogRequest>& dialogs,
                       const CycleOptions& options);

// Processes events on the GUI thread until the condition holds or limitMs passed; finer than
// z210::WaitUntil so that short pauses and stop times can be measured.
bool WaitFor(const std::function<bool()>& condition, int limitMs);

}  // namespace z210test
