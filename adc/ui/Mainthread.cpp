/*
 * Runs one acquisition on the worker thread. Execute sets the run flags and calls RunMeasurement,
 * which fetches the device handle on the GUI thread and gives the acquisition core this object as
 * its view. After the run, Execute idles until the thread is terminated. The core calls the view
 * steps in its own order: RecordReceived and SpectrumMeasured only store the record's end time and
 * spectrum pointer, and ShowRecord hands both to the window with the values. Every window call
 * goes through Synchronize.
 */
#include "adc/ui/Mainthread.h"

#include <QThread>

#include <exception>

#include "dialogs.h"
#include "gui_wait.h"

namespace z210 {

namespace {

// The life LED shows its off colour this long per record.
constexpr unsigned long kLifeBlinkMs = 100;

const char* const kThreadExceptionText =
    "Опаньки!!!\nПоймали неустранимое исключение в потоке 'MainThread'!!!\nСрочно сообщите разработчику!";

}  // namespace

TMainThread::TMainThread(AcquisitionWindow& window, ThreadFlags& flags, RunPage runPage, RunPauses pauses)
    : window_(window), flags_(flags), runPage_(runPage), pauses_(pauses) {}

void TMainThread::Execute() {
    aborted_ = false;
    // RunEnded is cleared only for a run started on a page; RunMeasurement sets it again, on the
    // GUI thread, once the run is over.
    if (runPage_ != RunPage::None) flags_.RunEnded.store(false);
    flags_.MainThreadRunning.store(true);
    try {
        RunMeasurement();
    } catch (const std::exception&) {
        ReportError(kThreadExceptionText);
    }
    while (!Terminated()) PauseUnlessTerminated(kWaitStepMs);
}

void TMainThread::RunMeasurement() {
    Z210_HANDLE handle = nullptr;
    Synchronize([&] { handle = window_.RunDevice(); });
    const RunSignals runSignals{TerminatedFlag(), flags_.AdcStreamsReady, flags_.DacPreloaded, window_.Selection(),
                                &window_.SpectrumChannel()};
    RunAcquisition(handle, *this, runSignals, pauses_);
    Synchronize([this] {
        window_.ShowRunStopped();
        flags_.RunEnded.store(true);
    });
}

AcquisitionSetup TMainThread::RunStarted() {
    AcquisitionSetup setup;
    Synchronize([&] { setup = window_.ShowRunStarted(); });
    return setup;
}

void TMainThread::AdcConfigured(const AdcRunShape& shape) {
    Synchronize([&] { window_.ShowAdcConfigured(shape); });
}

void TMainThread::DacRateSet(double dacFreq) {
    Synchronize([&] { window_.ShowDacRate(dacFreq); });
}

void TMainThread::RecordReceived() { recordEnd_ = std::chrono::system_clock::now(); }

void TMainThread::SpectrumMeasured(const SpectrumSnapshot& spectrum) { spectrum_ = &spectrum; }

void TMainThread::ShowRecord(const RecordValues& values) {
    const RecordContext context{recordEnd_, spectrum_};
    // The snapshot is valid for this record only, so the pointer is dropped before the next record
    // can store another.
    spectrum_ = nullptr;
    Synchronize([&] { window_.ShowResults(values, context); });
    // The LED keeps the state ShowResults gave it for kLifeBlinkMs before RestoreLifeLed switches
    // it back, one blink per record.
    QThread::msleep(kLifeBlinkMs);
    Synchronize([this] { window_.RestoreLifeLed(); });
}

void TMainThread::ReportError(const std::string& text) {
    if (aborted_) return;
    aborted_ = true;
    const QString message = QString::fromStdString(text);
    Synchronize([&] {
        ShowStyledMessage({QStringLiteral("Сообщение TMainThread::Execute()!!!"), DialogKind::Error, kButtonOk,
                           {QStringLiteral("Принято")}, message},
                          ButtonLayout::Centred);
    });
}

}  // namespace z210
