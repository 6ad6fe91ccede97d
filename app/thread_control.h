// How the window requests, creates, waits for and stops its worker threads. Threads are never
// created inside the handler that asks for them: the request posts a window message, and the
// window's dispatch hands it to OnStartInitDevicesThread / OnStartMainThread. Every wait keeps the
// GUI thread processing events, so the workers' synchronized steps run meanwhile.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "init_mode.h"
#include "thread_flags.h"
#include "window_message.h"
#include "worker_thread.h"

namespace z210 {

inline constexpr unsigned WM_START_INIT_DEVICES_THREAD = kWmUser + 100;
inline constexpr unsigned WM_START_MAIN_THREAD = kWmUser + 101;

class ThreadControl {
public:
    // What the control needs from the window and the thread classes. A factory returns null when
    // the thread cannot be created.
    struct Window {
        QObject* messageTarget = nullptr;  // receives the posted window messages
        std::function<WorkerThread*(InitMode mode, bool loadSettings)> createInitThread;  // frees itself
        std::function<std::unique_ptr<WorkerThread>(RunPage page)> createMainThread;
        std::function<std::unique_ptr<WorkerThread>()> createDacThread;
        std::function<RunPage()> activeRunPage;
        std::function<void()> closeWindow;
    };

    ThreadControl(ThreadFlags& flags, Window window);
    ~ThreadControl();
    ThreadControl(const ThreadControl&) = delete;
    ThreadControl& operator=(const ThreadControl&) = delete;

    void RequestInitThread(InitMode mode, bool loadSettings);
    void StartThread();
    void StopThreads();
    // The window's dispatch: true when the message was one of the control's.
    bool HandleWindowMessage(const WindowMessage& message);

    bool RunThreadsExist() const { return mainThread_ != nullptr; }

private:
    void OnStartInitDevicesThread(const WindowMessage& message);
    void OnStartMainThread();
    // Waits until flag is set, or until the thread has ended without setting it.
    static void WaitUntilRunning(const std::atomic<bool>& flag, const WorkerThread& thread);
    static void Stop(std::unique_ptr<WorkerThread>& thread, const std::atomic<bool>& running);

    ThreadFlags& flags_;
    Window window_;
    std::unique_ptr<WorkerThread> mainThread_;
    std::unique_ptr<WorkerThread> dacThread_;
};

}  // namespace z210
