/*
 * Runs the DAC output of one run on a worker thread. Execute takes the generator's set-up from the
 * window inside Synchronize, passes it with a Host adapter to DacOutput::Run, and turns any
 * exception into a Failed result. Host gives the output the termination state, the shared flags,
 * LED changes and pauses, and routes every window call through Synchronize. A failed run's message
 * is shown in a dialog, then the LED goes off and the thread waits until it is terminated.
 */
#include "dac/ui/Outputthread.h"

#include <QString>

#include <string>
#include <utility>

#include "dialogs.h"
#include "gui_wait.h"
#include "dac/core/output_core.h"

namespace z210 {

// The thread and the window as the output of a run sees them.
class TOutputThread::Host final : public OutputHost {
public:
    explicit Host(TOutputThread& thread) : thread_(thread) {}

    bool TerminationRequested() const override { return thread_.Terminated(); }
    bool AdcStreamsReady() const override { return thread_.flags_.adcStreamsReady.load(); }
    // The acquisition thread starts the streams after the preload whether it succeeded or not;
    // a failed preload is reported by the dialog.
    void RaiseDacPreloaded(bool) override { thread_.flags_.dacPreloaded.store(true); }
    void SetLed(bool on) override {
        OutputWindow& window = thread_.window_;
        Synchronize([&window, on] { window.ShowDacLed(on); });
    }
    void Sleep(std::chrono::milliseconds duration) override {
        thread_.PauseUnlessTerminated(static_cast<int>(duration.count()));
    }

private:
    TOutputThread& thread_;
};

TOutputThread::TOutputThread(OutputWindow& window, OutputFlags flags) : window_(window), flags_(flags) {}

void TOutputThread::Execute() {
    OutputResult result;
    try {
        DacRunSnapshot snapshot;
        Synchronize([this, &snapshot] {
            flags_.dacThreadRunning.store(true);
            window_.ShowDacLed(true);
            snapshot = window_.TakeDacRunSnapshot();
        });
        Host host(*this);
        DacOutput output(std::move(snapshot), host);
        result = output.Run();
    } catch (...) {
        result = {OutputEnd::Failed, std::string(kOutputExceptionText)};
    }
    if (result.end == OutputEnd::Failed) {
        const QString text = QString::fromStdString(result.message);
        Synchronize([&text] {
            ShowDialog({QStringLiteral("Сообщение TOutputThread::Execute()!"), text, DialogKind::Information, kButtonOk, {}});
        });
    }
    Synchronize([this] { window_.ShowDacLed(false); });
    while (!Terminated()) PauseUnlessTerminated(kWaitStepMs);
}

}  // namespace z210
