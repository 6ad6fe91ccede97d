#include "worker_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <mutex>

#include "gui_wait.h"

namespace z210 {

class WorkerThread::Runner final : public QThread {
public:
    explicit Runner(WorkerThread& owner) : owner_(owner) {}

protected:
    void run() override { owner_.Run(); }

private:
    WorkerThread& owner_;
};

WorkerThread::WorkerThread() : notifier_(std::make_unique<QObject>()) {}

WorkerThread::~WorkerThread() {
    if (thread_ && thread_->isRunning()) {
        Terminate();
        WaitFor();
    }
}

void WorkerThread::Terminate() {
    {
        std::lock_guard<std::mutex> lock(pauseMutex_);
        terminated_.store(true);
    }
    pauseWake_.notify_all();
}

void WorkerThread::PauseUnlessTerminated(int ms) {
    std::unique_lock<std::mutex> lock(pauseMutex_);
    pauseWake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return terminated_.load(); });
}

bool WorkerThread::Start() {
    if (thread_) return false;
    thread_ = std::make_unique<Runner>(*this);
    // Queued to an object of this worker: if the worker is deleted first, the notification goes with it.
    QObject::connect(thread_.get(), &QThread::finished, notifier_.get(), [this] { Completed(); }, Qt::QueuedConnection);
    thread_->start();
    if (!thread_->isRunning() && !thread_->isFinished()) {
        thread_.reset();
        return false;
    }
    return true;
}

void WorkerThread::Run() {
    try {
        Execute();
    } catch (const std::exception& e) {
        fatalError_ = QString::fromUtf8(e.what());
    } catch (...) {
        fatalError_ = QStringLiteral("unknown exception");
    }
    finished_.store(true);
}

void WorkerThread::Completed() {
    WaitFor();
    if (onTerminate_) onTerminate_();
    if (freeOnTerminate_) {
        notifier_.release()->deleteLater();  // this notification is still running on it
        delete this;
    }
}

void WorkerThread::WaitFor() {
    if (!thread_) return;
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        // A local event loop runs the worker's synchronized steps the moment they are posted and
        // ends with the thread; the queued quit cannot be lost between the test and exec().
        QEventLoop loop;
        QObject::connect(thread_.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        if (!thread_->isFinished()) loop.exec();
        thread_->wait();
    } else {
        thread_->wait();
    }
    // Qt's wait is invisible to ThreadSanitizer: reading the flag Run() stored last orders all the
    // thread did before the caller's next step (deleting the object, say) in a way it sees too.
    static_cast<void>(finished_.load(std::memory_order_acquire));
}

QString WorkerThread::FatalError() const { return finished_.load() ? fatalError_ : QString(); }

void WorkerThread::Synchronize(const std::function<void()>& step) {
    QCoreApplication* app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread()) {
        step();
        return;
    }
    // The worker waits on its own hand-off rather than inside Qt, so the step's effects are
    // ordered before the worker goes on in a way every tool (and ThreadSanitizer) can see. An
    // exception of the step is caught on the GUI thread and raised again on the worker.
    struct Handoff {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::exception_ptr error;
    };
    const auto handoff = std::make_shared<Handoff>();
    // The posted call is handed over inside Qt's event queue, which ThreadSanitizer cannot see
    // either: the gate, taken while posting and first thing in the call, orders the call's reading
    // of what the worker wrote into it.
    static std::mutex gate;
    {
        const std::lock_guard<std::mutex> posting(gate);
        QMetaObject::invokeMethod(
            app,
            [handoff, &step] {
                { const std::lock_guard<std::mutex> posted(gate); }
                std::exception_ptr error;
                try {
                    step();
                } catch (...) {
                    error = std::current_exception();
                }
                std::lock_guard<std::mutex> lock(handoff->mutex);
                handoff->error = std::move(error);
                handoff->finished = true;
                handoff->done.notify_one();
            },
            Qt::QueuedConnection);
    }
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(handoff->mutex);
        handoff->done.wait(lock, [&] { return handoff->finished; });
        error = std::move(handoff->error);  // the exception is then freed on this thread only
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace z210
