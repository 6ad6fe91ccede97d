/*
 * Launches threads in two steps. A request method checks and clears a launch-allowed flag and
 * posts a window message. HandleWindowMessage then runs OnStartInitDevicesThread or
 * OnStartMainThread, which create, start and wait for the workers. The shared ThreadFlags link the
 * steps: running flags are cleared here and by each thread's termination callback, and are set
 * elsewhere once a thread runs. Launch-allowed flags block new requests until a handler finishes.
 * StopThreads waits until each run thread runs or ends, terminates it, waits for it, and waits for
 * its running flag to clear.
 */
#include "thread_control.h"

#include "dialogs.h"
#include "gui_wait.h"

namespace z210 {

namespace {

void Report(const char* caption, const char* text, DialogKind kind) {
    ShowDialog({QString::fromUtf8(caption), QString::fromUtf8(text), kind, kButtonOk, {}});
}

}  // namespace

ThreadControl::ThreadControl(ThreadFlags& flags, Window window) : flags_(flags), window_(std::move(window)) {}

ThreadControl::~ThreadControl() = default;

void ThreadControl::RequestInitThread(InitMode mode, bool loadSettings) {
    // A request made while the init thread runs, or before the previous handler set
    // InitLaunchAllowed again, is dropped without a message.
    if (flags_.InitThreadRunning.load() || !flags_.InitLaunchAllowed.load()) return;
    flags_.InitLaunchAllowed.store(false);
    PostWindowMessage(window_.messageTarget,
                      {WM_START_INIT_DEVICES_THREAD, static_cast<uintptr_t>(mode), loadSettings ? 1 : 0});
}

bool ThreadControl::HandleWindowMessage(const WindowMessage& message) {
    if (message.message == WM_START_INIT_DEVICES_THREAD) {
        OnStartInitDevicesThread(message);
        return true;
    }
    if (message.message == WM_START_MAIN_THREAD) {
        OnStartMainThread();
        return true;
    }
    return false;
}

void ThreadControl::OnStartInitDevicesThread(const WindowMessage& message) {
    // Cleared before creation so that the wait below sees only a set made by the new thread.
    flags_.InitThreadRunning.store(false);
    WorkerThread* thread = window_.createInitThread(static_cast<InitMode>(message.wParam), message.lParam != 0);
    // A thread that ends at once may set and clear its flag before this wait looks: its end counts too.
    const auto ended = std::make_shared<bool>(false);
    if (thread) {
        thread->SetOnTerminate([this, ended] {
            *ended = true;
            flags_.InitThreadRunning.store(false);
        });
        // The thread deletes itself when it ends, so no pointer to it is kept after Start.
        thread->SetFreeOnTerminate(true);
    }
    if (!thread || !thread->Start()) {
        // Deleting null does nothing. A thread whose Start failed is deleted here because it never
        // ran to free itself.
        delete thread;
        // InitLaunchAllowed stays clear: no further discovery can be requested.
        Report("Ошибка OnStartInitDevicesThread()!", "Не могу открыть поток 'InitAndConfigThread'!", DialogKind::None);
        return;
    }
    // The thread frees itself when it ends, possibly during this wait, so only flags are watched.
    WaitUntil([this, ended] { return flags_.InitThreadRunning.load() || *ended; });
    // Reached only once the thread has reported running or has ended; this allows the next
    // request.
    flags_.InitLaunchAllowed.store(true);
}

void ThreadControl::StartThread() {
    if (flags_.MainThreadRunning.load() || !flags_.MainLaunchAllowed.load()) return;
    const RunPage page = window_.activeRunPage();
    // An unknown page shows a dialog and leaves every flag as it was.
    if (page == RunPage::None) {
        Report("Ошибка StartThread()!!!", "Неизвестный номер страницы приложения!", DialogKind::Information);
        return;
    }
    flags_.RunPageIndex.store(page);
    flags_.MainLaunchAllowed.store(false);
    PostWindowMessage(window_.messageTarget, {WM_START_MAIN_THREAD, 0, 0});
    // Blocks until OnStartMainThread sets MainLaunchAllowed again, which it does on success and on
    // failure.
    WaitUntil([this] { return flags_.MainLaunchAllowed.load(); });
}

void ThreadControl::OnStartMainThread() {
    flags_.DacPreloaded.store(false);
    flags_.AdcStreamsReady.store(false);
    // Cleared so the waits below see only sets made by the new threads.
    flags_.MainThreadRunning.store(false);
    // A thread that cannot be created closes the window; MainLaunchAllowed is set again so that
    // StartThread's wait ends.
    const auto fail = [this](const char* text) {
        Report("Ошибка OnStartMainThread()!", text, DialogKind::None);
        flags_.MainLaunchAllowed.store(true);
        window_.closeWindow();
    };
    std::unique_ptr<WorkerThread> main = window_.createMainThread(flags_.RunPageIndex.load());
    // On failure, mainThread_ keeps whatever it held before, and MainLaunchAllowed is set again by
    // fail.
    if (!main || !main->Start()) return fail("Не могу открыть поток 'MainThread'!");
    mainThread_ = std::move(main);
    mainThread_->SetOnTerminate([this] { flags_.MainThreadRunning.store(false); });
    WaitUntilRunning(flags_.MainThreadRunning, *mainThread_);
    // The active page is read again after the main thread runs. The DAC thread starts only while a
    // run page is still active.
    if (window_.activeRunPage() != RunPage::None) {
        flags_.DacThreadRunning.store(false);
        std::unique_ptr<WorkerThread> dac = window_.createDacThread();
        if (!dac || !dac->Start()) return fail("Не могу открыть поток 'DacThread'!");
        dacThread_ = std::move(dac);
        dacThread_->SetOnTerminate([this] { flags_.DacThreadRunning.store(false); });
        WaitUntilRunning(flags_.DacThreadRunning, *dacThread_);
    }
    flags_.MainLaunchAllowed.store(true);
}

void ThreadControl::WaitUntilRunning(const std::atomic<bool>& flag, const WorkerThread& thread) {
    // Finished ends the wait for a thread that ended without ever setting its flag.
    WaitUntil([&] { return flag.load() || thread.Finished(); });
}

void ThreadControl::Stop(std::unique_ptr<WorkerThread>& thread, const std::atomic<bool>& running) {
    // Terminate is sent only after the thread has reported running or has already finished.
    WaitUntilRunning(running, *thread);
    thread->Terminate();
    thread->WaitFor();
    // The completion notification, queued on this thread, clears the flag.
    WaitUntil([&] { return !running.load(); });
    thread.reset();
}

void ThreadControl::StopThreads() {
    // Does nothing when no main thread exists, or while a launch is in progress because
    // MainLaunchAllowed is clear.
    if (!mainThread_ || !flags_.MainLaunchAllowed.load()) return;
    Stop(mainThread_, flags_.MainThreadRunning);
    // The main thread is stopped first; the DAC thread is stopped only if one was created.
    if (dacThread_) Stop(dacThread_, flags_.DacThreadRunning);
}

}  // namespace z210
