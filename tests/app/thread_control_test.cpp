// The window's thread control with workers that follow the run-flag protocol, on a headless QApplication.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <string>
#include <vector>

#include "dialog_recorder.h"
#include "dialogs.h"
#include "eventually.h"
#include "flag_worker.h"
#include "gui_wait.h"
#include "thread_control.h"

namespace {

using z210::ThreadControl;

using z210test::Eventually;

// Threads that say when they are destroyed.
template <class Thread>
class Recorded : public Thread {
public:
    // Forwards the remaining arguments to the thread's constructor; the log is held by reference
    // and must outlive the thread.
    template <class... Args>
    Recorded(std::vector<std::string>& log, std::string name, Args&&... args)
        : Thread(std::forward<Args>(args)...), log_(log), name_(std::move(name)) {}
    // The log entry shows whether, and in which order, the control deletes a thread.
    ~Recorded() override { log_.push_back(name_ + " deleted"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// An init thread that only follows the flag protocol: it sets its running flag and ends.
class InitStub : public z210::WorkerThread {
public:
    // Mode and load are ignored here; the creation hook records them.
    InitStub(std::atomic<bool>& running, z210::InitMode, bool) : running_(running) {}

protected:
    // Only sets the flag; the test later expects it cleared once the thread has completed.
    void Execute() override { running_.store(true); }

private:
    std::atomic<bool>& running_;
};

// The window: it dispatches the posted messages to the control, as the main window does.
class Window : public QObject {
public:
    ThreadControl* control = nullptr;

protected:
    // Hands posted window messages to the control; anything it does not handle, or that arrives
    // after the control is detached, goes to QObject.
    bool event(QEvent* e) override {
        if (const z210::WindowMessage* message = z210::AsWindowMessage(e))
            if (control && control->HandleWindowMessage(*message)) return true;
        return QObject::event(e);
    }
};

class ThreadControlTest : public ::testing::Test {
protected:
    // Builds the control with hooks that count creations, record their arguments and fail on
    // demand through the fail flags.
    ThreadControlTest() {
        ThreadControl::Window hooks;
        hooks.messageTarget = &window_;
        // The init thread is returned as a raw pointer, and the test expects it to delete itself
        // after running; a null return is the failure case.
        hooks.createInitThread = [this](z210::InitMode mode, bool load) -> z210::WorkerThread* {
            ++initCreated_;
            lastMode_ = mode;
            lastLoad_ = load;
            if (failInit_) return nullptr;
            return new Recorded<InitStub>(log_, "init", flags_.InitThreadRunning, mode, load);
        };
        // lastPage_ is recorded only when creation succeeds.
        hooks.createMainThread = [this](z210::RunPage page) -> std::unique_ptr<z210::WorkerThread> {
            if (failMain_) return nullptr;
            lastPage_ = page;
            return std::make_unique<Recorded<z210::FlagWorker>>(log_, "main", flags_.MainThreadRunning);
        };
        hooks.createDacThread = [this]() -> std::unique_ptr<z210::WorkerThread> {
            if (failDac_) return nullptr;
            return std::make_unique<Recorded<z210::FlagWorker>>(log_, "dac", flags_.DacThreadRunning);
        };
        // Tests set page_ before StartThread to choose the page.
        hooks.activeRunPage = [this] { return page_; };
        hooks.closeWindow = [this] { ++closes_; };
        control_ = std::make_unique<ThreadControl>(flags_, hooks);
        window_.control = control_.get();
    }
    // Stops the threads while the window can still route their messages, and only then detaches
    // it.
    ~ThreadControlTest() override {
        control_->StopThreads();
        window_.control = nullptr;
    }

    // Members are destroyed in reverse order, so control_ goes before window_ and flags_, which it
    // refers to.
    z210::ThreadFlags flags_;
    Window window_;
    std::unique_ptr<ThreadControl> control_;
    std::vector<std::string> log_;
    z210test::DialogRecorder recorder_;
    // Refers into recorder_, which is declared earlier and so built first.
    std::vector<z210::DialogRequest>& dialogs_ = recorder_.dialogs;
    int initCreated_ = 0, closes_ = 0;
    z210::InitMode lastMode_ = z210::InitMode::ApplySettings;
    z210::RunPage page_ = z210::RunPage::Multimeter, lastPage_ = z210::RunPage::None;
    bool lastLoad_ = false, failInit_ = false, failMain_ = false, failDac_ = false;
};

// One request posts a message and clears InitLaunchAllowed until the thread has run; a second
// request while the first is pending creates nothing.
TEST_F(ThreadControlTest, InitRequestsPostOneMessageAndDropTheRestUntilTheThreadRan) {
    control_->RequestInitThread(z210::InitMode::DiscoverDevice, true);
    control_->RequestInitThread(z210::InitMode::DiscoverDevice, false);  // a request is pending: dropped
    EXPECT_FALSE(flags_.InitLaunchAllowed);
    // Waits until the posted message is handled and the thread has deleted itself.
    ASSERT_TRUE(Eventually([&] { return flags_.InitLaunchAllowed && log_.size() == 1; }));
    EXPECT_EQ(initCreated_, 1);
    EXPECT_EQ(lastMode_, z210::InitMode::DiscoverDevice);
    EXPECT_TRUE(lastLoad_);
    EXPECT_FALSE(flags_.InitThreadRunning);  // its completion cleared it
    EXPECT_EQ(log_[0], "init deleted");      // it freed itself

    // With a thread marked running the request is dropped, and the launch flag stays set.
    flags_.InitThreadRunning = true;  // a thread runs: dropped as well
    control_->RequestInitThread(z210::InitMode::DiscoverDevice, false);
    EXPECT_TRUE(flags_.InitLaunchAllowed);
    flags_.InitThreadRunning = false;
    control_->RequestInitThread(z210::InitMode::DiscoverDevice, false);
    ASSERT_TRUE(Eventually([&] { return initCreated_ == 2 && flags_.InitLaunchAllowed; }));
    EXPECT_FALSE(lastLoad_);
    EXPECT_TRUE(dialogs_.empty());
}

// A failed creation shows the error and leaves InitLaunchAllowed false, so a later request creates
// nothing.
TEST_F(ThreadControlTest, AFailedInitThreadIsReportedAndBlocksFurtherRequests) {
    failInit_ = true;
    control_->RequestInitThread(z210::InitMode::DiscoverDevice, true);
    ASSERT_TRUE(Eventually([&] { return dialogs_.size() == 1; }));
    EXPECT_EQ(dialogs_[0].caption, QString::fromUtf8("Ошибка OnStartInitDevicesThread()!"));
    EXPECT_EQ(dialogs_[0].text, QString::fromUtf8("Не могу открыть поток 'InitAndConfigThread'!"));
    EXPECT_EQ(dialogs_[0].kind, z210::DialogKind::None);
    EXPECT_FALSE(flags_.InitLaunchAllowed);
    control_->RequestInitThread(z210::InitMode::DiscoverDevice, true);
    // Lets any posted message be handled before counting.
    QCoreApplication::processEvents();
    EXPECT_EQ(initCreated_, 1);
}

// StartThread creates both workers before it returns, and StopThreads deletes the acquisition
// thread before the DAC thread.
TEST_F(ThreadControlTest, StartRunsBothWorkersAndStopEndsTheAcquisitionThreadFirst) {
    control_->StopThreads();  // nothing runs: nothing happens
    EXPECT_TRUE(log_.empty());
    page_ = z210::RunPage::Generator;
    control_->StartThread();
    EXPECT_TRUE(control_->RunThreadsExist());
    EXPECT_TRUE(flags_.MainThreadRunning);
    EXPECT_TRUE(flags_.DacThreadRunning);
    EXPECT_TRUE(flags_.MainLaunchAllowed);
    // The chosen page is stored in the flags and handed to the creation hook.
    EXPECT_EQ(flags_.RunPageIndex, z210::RunPage::Generator);
    EXPECT_EQ(lastPage_, z210::RunPage::Generator);
    control_->StartThread();  // running: ignored
    control_->StopThreads();
    EXPECT_EQ(log_, (std::vector<std::string>{"main deleted", "dac deleted"}));
    EXPECT_FALSE(flags_.MainThreadRunning);
    EXPECT_FALSE(flags_.DacThreadRunning);
    EXPECT_FALSE(control_->RunThreadsExist());

    control_->StartThread();  // and again
    EXPECT_TRUE(flags_.MainThreadRunning);
}

// No run page: an information dialog, no threads, and the launch flag stays set.
TEST_F(ThreadControlTest, AnUnknownPageIsReported) {
    page_ = z210::RunPage::None;
    control_->StartThread();
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, QString::fromUtf8("Ошибка StartThread()!!!"));
    EXPECT_EQ(dialogs_[0].text, QString::fromUtf8("Неизвестный номер страницы приложения!"));
    EXPECT_EQ(dialogs_[0].kind, z210::DialogKind::Information);
    EXPECT_FALSE(control_->RunThreadsExist());
    EXPECT_TRUE(flags_.MainLaunchAllowed);
}

// A run thread that cannot be created closes the window, and the waiting start returns.
TEST_F(ThreadControlTest, AFailedRunThreadClosesTheWindowWithoutLeavingTheStartWaiting) {
    // The failed acquisition thread is reported once and the window is asked to close.
    failMain_ = true;
    control_->StartThread();
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].caption, QString::fromUtf8("Ошибка OnStartMainThread()!"));
    EXPECT_EQ(dialogs_[0].text, QString::fromUtf8("Не могу открыть поток 'MainThread'!"));
    EXPECT_EQ(closes_, 1);
    EXPECT_TRUE(flags_.MainLaunchAllowed);

    failMain_ = false;
    // Here the acquisition thread exists before the DAC thread fails, so it keeps running and is
    // the only one deleted on stop.
    failDac_ = true;
    control_->StartThread();
    ASSERT_EQ(dialogs_.size(), 2u);
    EXPECT_EQ(dialogs_[1].text, QString::fromUtf8("Не могу открыть поток 'DacThread'!"));
    EXPECT_EQ(closes_, 2);
    EXPECT_TRUE(control_->RunThreadsExist());  // the acquisition thread runs until the window's close stops it
    control_->StopThreads();
    EXPECT_EQ(log_, (std::vector<std::string>{"main deleted"}));
}

}  // namespace
