// What crosses the window's pages: the "АЦП" and "ЦАП" flags of the device band, the DAC side
// and the DAC snapshot a run takes, the start button's rule, and starting and stopping the run
// threads. The pages reach each other only through it.
#pragma once

#include <QObject>

#include <memory>

#include "adc/ui/multimeter_page.h"
#include "calibration_table.h"
#include "dac/ui/generator_page.h"
#include "dac/ui/output_window.h"
#include "page_window.h"
#include "thread_control.h"

class QCheckBox;
class QPushButton;

namespace z210 {

class LedWidget;
namespace plots {
class PlotsPage;
}

class RunCoordinator : public MultimeterRun, public GeneratorRun, public OutputWindow {
public:
    // The device band's run controls.
    struct Controls {
        QCheckBox* adcFlag = nullptr;
        QCheckBox* dacFlag = nullptr;
        QPushButton* startButton = nullptr;
        LedWidget* dacLed = nullptr;
    };

    RunCoordinator(PageWindow& window, const Controls& controls, const CalibrationTables& calibration);
    ~RunCoordinator() override;
    RunCoordinator(const RunCoordinator&) = delete;
    RunCoordinator& operator=(const RunCoordinator&) = delete;

    // The pages, once they are built; the threads, once their factories can be made.
    void AttachPages(MultimeterPage& multimeter, GeneratorPage& generator, plots::PlotsPage& plots);
    void AttachThreads(std::unique_ptr<ThreadControl> threads);

    // The change handler of "АЦП" and "ЦАП"; sender is the box that changed.
    void FlagLMDCheckBoxChange(QObject* sender);
    // The start button is enabled while every entry is confirmed and "АЦП" or "ЦАП" is ticked.
    void UpdateStartButton();
    // Whether a run would use the ADC or the DAC.
    bool AnyFlagTicked() const;

    void RequestInitThread(InitMode mode, bool loadSettings);
    void StartThread();
    void StopThreads();
    bool HandleWindowMessage(const WindowMessage& message);

    // MultimeterRun.
    void SetAdcFlag(bool checked) override;
    void CaptureGenerator(InstrumentConfig& config) const override;
    double DacRateHz() const override;
    void ShowDacRate(double dacFreq) override;
    // The run's channels, its records and its end go to the «Графики» page as they are.
    void RunStarted(const RunDescription& run) override;
    void TakeRecord(const Record& record) override;
    void MeasuredRunEnded() override;
    // GeneratorRun.
    void SetDacFlag(bool checked) override;
    // OutputWindow: the DAC output thread's steps.
    DacRunSnapshot TakeDacRunSnapshot() override;
    void ShowDacLed(bool on) override;

private:
    // Ticks or clears the box without its handler, then runs the handler once.
    void SetFlag(QCheckBox* flag, bool checked);

    PageWindow& window_;
    Controls c_;
    const CalibrationTables& calibration_;
    MultimeterPage* multimeter_ = nullptr;
    GeneratorPage* generator_ = nullptr;
    plots::PlotsPage* plots_ = nullptr;
    std::unique_ptr<ThreadControl> threads_;
};

}  // namespace z210
