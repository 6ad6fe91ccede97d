// A worker thread that polls flags: Execute runs on the thread and
// polls Terminated(); Synchronize runs a step on the GUI thread while the worker waits; a
// completion notification runs on the GUI thread once Execute has returned; a thread may free
// itself then. An exception leaving Execute is caught on the thread (it never crosses threads)
// and its text kept in FatalError().
#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>

class QObject;

namespace z210 {

class WorkerThread {
public:
    WorkerThread();
    // Requests termination and waits for the thread when it still runs.
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the thread. False when it cannot be created (nothing runs then). Call on the GUI thread.
    bool Start();
    // Requests termination; a pause of PauseUnlessTerminated ends at once.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    // Execute has returned.
    bool Finished() const { return finished_.load(); }
    // Waits until Execute has returned. On the GUI thread it keeps processing events meanwhile,
    // so the worker's synchronized steps can run.
    void WaitFor();

    // Runs on the GUI thread after Execute has returned.
    void SetOnTerminate(std::function<void()> notification) { onTerminate_ = std::move(notification); }
    // Deletes the object after its completion notification (create it with new then).
    void SetFreeOnTerminate(bool free) { freeOnTerminate_ = free; }

    QString FatalError() const;

protected:
    virtual void Execute() = 0;
    // The stop request itself, for code that polls it without knowing the thread.
    const std::atomic<bool>& TerminatedFlag() const { return terminated_; }
    // Sleeps ms on the worker, or less when termination is requested meanwhile.
    void PauseUnlessTerminated(int ms);
    // Runs step on the GUI thread and returns when it is done; directly when called on the GUI
    // thread. An exception of the step is raised again here, on the worker.
    static void Synchronize(const std::function<void()>& step);

private:
    class Runner;
    void Run();
    void Completed();

    std::unique_ptr<QObject> notifier_;  // receives the completion on the GUI thread
    std::unique_ptr<Runner> thread_;
    std::atomic<bool> terminated_{false};
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
    std::atomic<bool> finished_{false};
    std::function<void()> onTerminate_;
    bool freeOnTerminate_ = false;
    QString fatalError_;  // written by the thread before finished_ is set
};

}  // namespace z210
