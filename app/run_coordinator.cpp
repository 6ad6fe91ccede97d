/*
 * Implements the object through which the pages reach each other. AttachPages must run before any
 * handler or run event, because those dereference the page pointers without a check.
 * RequestInitThread and StartThread likewise need AttachThreads first. Flag changes go to the
 * multimeter or generator page and then recompute the start button. The multimeter's run events
 * are forwarded to the plots page, and the DAC methods read and write the generator page and the
 * LED.
 */
#include "run_coordinator.h"

#include <QCheckBox>
#include <QPushButton>

#include "adc/run/spectrum_request.h"
#include "dialogs.h"
#include "led_widget.h"
#include "plots_page.h"

namespace z210 {

namespace {

// The decimals the multimeter's displays show, for the statistics of «Графики».
plots::DisplayDecimals DisplayDecimalsOf(const settings::RangePrecision& precision) {
    // Copies kDecimalRanges entries of each quantity, so every precision array must hold at least
    // that many.
    plots::DisplayDecimals decimals;
    for (size_t r = 0; r < plots::kDecimalRanges; ++r) {
        decimals.dc[r] = precision.DcPrecision[r];
        decimals.ac[r] = precision.AcPrecision[r];
        decimals.frequency[r] = precision.FrPrecision[r];
    }
    return decimals;
}

}  // namespace

RunCoordinator::RunCoordinator(PageWindow& window, const Controls& controls, const CalibrationTables& calibration)
    : window_(window), c_(controls), calibration_(calibration) {}

// The run threads end while the pages are still whole: their waits process events.
RunCoordinator::~RunCoordinator() {
    // threads_ is null when AttachThreads never ran; then nothing is stopped.
    if (threads_) threads_->StopThreads();
}

void RunCoordinator::AttachPages(MultimeterPage& multimeter, GeneratorPage& generator, plots::PlotsPage& plots) {
    multimeter_ = &multimeter;
    generator_ = &generator;
    plots_ = &plots;
    // The plots page's choice of a channel, and whether it is drawn, is packed into one request
    // for the multimeter page. The callback holds this, so it must not be called after the
    // coordinator is gone.
    plots.spectrumChannelChosen = [this](int channel, bool drawn) {
        multimeter_->SetSpectrumChannel(PackSpectrumRequest(channel, drawn));
    };
}

void RunCoordinator::RunStarted(const RunDescription& run) {
    // The decimals are taken from the multimeter's precision at the moment the run starts, before
    // the plots page starts the run.
    plots_->SetDisplayDecimals(DisplayDecimalsOf(multimeter_->Precision));
    plots_->StartRun(run);
}

void RunCoordinator::TakeRecord(const Record& record) { plots_->AddRecord(record); }

void RunCoordinator::MeasuredRunEnded() { plots_->StopRun(); }

void RunCoordinator::AttachThreads(std::unique_ptr<ThreadControl> threads) { threads_ = std::move(threads); }

void RunCoordinator::FlagLMDCheckBoxChange(QObject* sender) {
    // The check and the page update run through HandleStoppingRun on the window.
    HandleStoppingRun(window_, [this, sender] {
        // Any sender other than the two boxes only shows a dialog; no page and no button state
        // changes.
        if (sender != c_.adcFlag && sender != c_.dacFlag) {
            ShowDialog({QStringLiteral("Ошибка FlagLMDCheckBoxChange()!!!"), QStringLiteral("Не могу привести тип!"),
                        DialogKind::Information, kButtonOk, {}});
            return;
        }
        if (sender == c_.adcFlag)
            multimeter_->AdcFlagChanged(c_.adcFlag->isChecked());
        else
            generator_->ApplyDacEnable(c_.dacFlag->isChecked());
        // Runs after either page reacts, because a ticked or cleared box changes AnyFlagTicked.
        UpdateStartButton();
    });
}

void RunCoordinator::UpdateStartButton() {
    // For example, with both pages' entries confirmed but both boxes clear, the button is
    // disabled.
    const bool valid = multimeter_->RateEntryConfirmed() && generator_->EntriesConfirmed();
    c_.startButton->setEnabled(valid && AnyFlagTicked());
}

bool RunCoordinator::AnyFlagTicked() const { return c_.adcFlag->isChecked() || c_.dacFlag->isChecked(); }

// These two forward to threads_ without a null check, unlike StopThreads and HandleWindowMessage.
void RunCoordinator::RequestInitThread(InitMode mode, bool loadSettings) { threads_->RequestInitThread(mode, loadSettings); }
void RunCoordinator::StartThread() { threads_->StartThread(); }
void RunCoordinator::StopThreads() {
    if (threads_) threads_->StopThreads();
}
bool RunCoordinator::HandleWindowMessage(const WindowMessage& message) {
    // Returns false when no threads are attached, so the window's dispatch treats the message as
    // not handled.
    return threads_ && threads_->HandleWindowMessage(message);
}

void RunCoordinator::SetFlag(QCheckBox* flag, bool checked) {
    {
        // The busy state covers only setChecked. The handler then runs once, explicitly, after the
        // guard ends.
        const BusyGuard busy(window_.Busy());
        flag->setChecked(checked);
    }
    FlagLMDCheckBoxChange(flag);
}

void RunCoordinator::SetAdcFlag(bool checked) { SetFlag(c_.adcFlag, checked); }
void RunCoordinator::SetDacFlag(bool checked) { SetFlag(c_.dacFlag, checked); }

void RunCoordinator::CaptureGenerator(InstrumentConfig& config) const { generator_->CaptureConfig(config); }

double RunCoordinator::DacRateHz() const { return generator_->DacFreq; }

void RunCoordinator::ShowDacRate(double dacFreq) {
    // The rate is stored on the generator page before the page shows it.
    generator_->DacFreq = dacFreq;
    generator_->ShowDacRate();
}

DacRunSnapshot RunCoordinator::TakeDacRunSnapshot() {
    // The snapshot combines the generator page's state with the multimeter's Amplitude and the DAC
    // code coefficient of the working calibration.
    return generator_->RunSnapshot(multimeter_->Amplitude, calibration_.WorkingCoefs.DacCodeCoef);
}

void RunCoordinator::ShowDacLed(bool on) { c_.dacLed->SetValue(on); }

}  // namespace z210
