// Worker threads, the synchronized call, completion notifications, posted window messages and
// the event-processing wait, on a real QApplication.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "eventually.h"
#include "gui_wait.h"
#include "window_message.h"
#include "worker_thread.h"

namespace {

// Waits for the condition while processing events; false after 10 s.
using z210test::Eventually;

// Sets its running flag, runs a step on the GUI thread, and idles until terminated.
class IdleWorker : public z210::WorkerThread {
public:
    // When destroyed is given, the destructor increments the counter it points at, so a test can
    // see the worker was deleted, even when it deleted itself.
    explicit IdleWorker(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~IdleWorker() override {
        if (destroyed_) ++*destroyed_;
    }
    // These are atomics because Execute sets them on the worker thread while the test reads them
    // on the GUI thread.
    std::atomic<bool> running{false};
    std::atomic<bool> stepOnGuiThread{false};

protected:
    // Reports that it started and records whether the synchronized step ran on the application's
    // thread. It then polls Terminated every 5 ms, so the worker stays alive until the test stops
    // it.
    void Execute() override {
        running = true;
        Synchronize([this] { stepOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread(); });
        while (!Terminated()) QThread::msleep(5);
    }

private:
    int* destroyed_;
};

TEST(WorkerThread, RunsSynchronizedStepsOnTheGuiThreadAndNotifiesThere) {
    IdleWorker worker;
    std::atomic<bool> notifiedOnGui{false};
    // The terminate callback records which thread it runs on; the test expects the GUI thread.
    worker.SetOnTerminate(
        [&] { notifiedOnGui = QThread::currentThread() == QCoreApplication::instance()->thread(); });
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(Eventually([&] { return worker.running.load(); }));
    ASSERT_TRUE(Eventually([&] { return worker.stepOnGuiThread.load(); }));
    // While the worker still idles, Finished is false; after Terminate and WaitFor it must be
    // true.
    EXPECT_FALSE(worker.Finished());
    worker.Terminate();
    worker.WaitFor();
    EXPECT_TRUE(worker.Finished());
    // The notification is awaited with event processing, not checked directly, since it may arrive
    // only after WaitFor returns.
    EXPECT_TRUE(Eventually([&] { return notifiedOnGui.load(); }));
    EXPECT_TRUE(worker.FatalError().isEmpty());
}

// The GUI thread waits for a worker that is itself waiting in a synchronized step: the wait
// processes events, so both go on.
TEST(WorkerThread, WaitForOnTheGuiThreadLetsSynchronizedStepsRun) {
    class Stepper : public z210::WorkerThread {
    public:
        int steps = 0;

    protected:
        void Execute() override {
            for (int i = 0; i < 5; ++i) Synchronize([this] { ++steps; });
        }
    } worker;
    ASSERT_TRUE(worker.Start());
    worker.WaitFor();
    // All five steps have run on the GUI thread by the time WaitFor returns.
    EXPECT_EQ(worker.steps, 5);
}

TEST(WorkerThread, FreesItselfAfterItsNotificationAndKeepsAnEscapedExceptionsText) {
    int destroyed = 0;
    auto* worker = new IdleWorker(&destroyed);
    bool notified = false;
    worker->SetOnTerminate([&] { notified = true; });
    // With free-on-terminate set, the test never deletes the worker: the counter reaching 1 shows
    // it deleted itself, and the notification must already have run.
    worker->SetFreeOnTerminate(true);
    ASSERT_TRUE(worker->Start());
    ASSERT_TRUE(Eventually([&] { return worker->running.load(); }));
    worker->Terminate();
    EXPECT_TRUE(Eventually([&] { return destroyed == 1; }));
    EXPECT_TRUE(notified);

    class Failing : public z210::WorkerThread {
    protected:
        // The exception escapes Execute, and its non-ASCII text is expected back as FatalError,
        // read as UTF-8.
        void Execute() override { throw std::runtime_error("Не могу"); }
    } failing;
    ASSERT_TRUE(failing.Start());
    failing.WaitFor();
    EXPECT_EQ(failing.FatalError(), QString::fromUtf8("Не могу"));

    class FailingStep : public z210::WorkerThread {
    protected:
        void Execute() override {
            // An exception thrown inside a synchronized step on the GUI thread is also expected to
            // end the worker, with the step's text as FatalError.
            Synchronize([] { throw std::runtime_error("step"); });
        }
    } failingStep;
    ASSERT_TRUE(failingStep.Start());
    failingStep.WaitFor();
    EXPECT_EQ(failingStep.FatalError(), QStringLiteral("step"));
}

TEST(WorkerThread, DestroyingARunningWorkerStopsIt) {
    int destroyed = 0;
    {
        // Leaving the scope destroys the worker while it idles, so the destructor has to stop the
        // running thread; the counter then reads 1.
        IdleWorker worker(&destroyed);
        bool notified = false;
        worker.SetOnTerminate([&] { notified = true; });
        ASSERT_TRUE(worker.Start());
        ASSERT_TRUE(Eventually([&] { return worker.running.load(); }));
    }
    EXPECT_EQ(destroyed, 1);
    QCoreApplication::processEvents();  // the pending notification went with the worker
}

class MessageWindow : public QObject {
public:
    std::vector<z210::WindowMessage> received;

protected:
    // Copies each window message posted to this object, in arrival order, and marks it handled;
    // every other event goes to QObject.
    bool event(QEvent* e) override {
        if (const z210::WindowMessage* message = z210::AsWindowMessage(e)) {
            received.push_back(*message);
            return true;
        }
        return QObject::event(e);
    }
};

TEST(WindowMessages, ArriveInOrderWithTheirParametersFromAnyThread) {
    MessageWindow window;
    z210::PostWindowMessage(&window, {z210::kWmUser + 100, 1, 1});
    // The second message is posted from another thread, which is joined and deleted before the
    // window has processed any event.
    QThread* poster = QThread::create([&] { z210::PostWindowMessage(&window, {z210::kWmUser + 101, 0, -5}); });
    poster->start();
    poster->wait();
    delete poster;
    EXPECT_TRUE(window.received.empty());  // nothing is dispatched before the events are processed
    ASSERT_TRUE(Eventually([&] { return window.received.size() == 2; }));
    // kWmUser + 100 is expected to be 1124 and + 101 to be 1125. The parameters arrive as posted,
    // with lParam keeping its sign.
    EXPECT_EQ(window.received[0].message, 1124u);
    EXPECT_EQ(window.received[0].wParam, 1u);
    EXPECT_EQ(window.received[0].lParam, 1);
    EXPECT_EQ(window.received[1].message, 1125u);
    EXPECT_EQ(window.received[1].lParam, -5);
    // A plain user event is not a window message, so AsWindowMessage returns null for it.
    QEvent other(QEvent::User);
    EXPECT_EQ(z210::AsWindowMessage(&other), nullptr);
}

TEST(GuiWait, ReturnsAtOnceWhenTheConditionHolds) {
    int tests = 0;
    // The condition is evaluated once and already holds, so WaitUntil returns without a second
    // check.
    z210::WaitUntil([&] { return ++tests > 0; });
    EXPECT_EQ(tests, 1);
}

}  // namespace
