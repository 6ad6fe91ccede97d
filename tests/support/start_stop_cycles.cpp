/*
 * Drives the main window's start button through repeated start/stop cycles against the simulated
 * device library and checks each stop. Every cycle clicks start, then stops at once, after a
 * random pause or after the first record conversion, picked by a generator seeded from the options
 * so a failing sequence can be replayed. It then waits for both run threads to end and the button
 * to return to idle, and requires no enabled streams on the device and no new dialog. A watchdog
 * thread ends the process when no cycle finishes in time, since a stop that never returns blocks
 * the GUI thread and WaitFor with it.
 */
#include "start_stop_cycles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "main_form_probe.h"
#include "sim_library.h"
#include "z210api.h"

namespace z210test {

namespace {

// A cycle that has not ended after this long hangs: the process is ended with a message rather
// than left waiting for good (a stop that cannot come back blocks the GUI thread).
constexpr auto kHangLimit = std::chrono::seconds(60);

class Watchdog {
public:
    // thread_ is declared last, so it starts only after the mutex, condition and counters are
    // built; declaring it earlier would let Watch use members not yet made.
    Watchdog() : thread_([this] { Watch(); }) {}
    // done_ is set under the lock before notifying, so Watch cannot miss it between its check and
    // its wait; the join then waits for Watch to return.
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Any cycle number other than the one last seen counts as progress and restarts the hang
    // limit.
    void Beat(int cycle) {
        {
            std::lock_guard lock(mutex_);
            cycle_ = cycle;
        }
        wake_.notify_all();
    }

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        for (;;) {
            const int seen = cycle_;
            // With a predicate, wait_for returns false only when the limit passes with no beat and
            // no end; seen + 1 names the cycle in progress, since Beat is given the cycle just
            // finished.
            if (!wake_.wait_for(lock, kHangLimit, [&] { return done_ || cycle_ != seen; })) {
                std::fprintf(stderr, "start/stop cycle %d hangs: no progress for %lld s\n", seen + 1,
                             static_cast<long long>(kHangLimit.count()));
                std::abort();
            }
            if (done_) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    int cycle_ = 0;
    bool done_ = false;
    std::thread thread_;
};

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// Polls on the calling thread, handling events for up to 1 ms and sleeping 200 µs between checks;
// the final check decides, so a condition met just at the limit still counts.
bool WaitFor(const std::function<bool()>& condition, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return condition();
}

CycleOutcome CycleRuns(z210::TMainForm& form, const std::vector<z210::DialogRequest>& dialogs,
                       const CycleOptions& options) {
    CycleOutcome outcome;
    QPushButton* button = z210::Probe(form).StartMultimeterLMDSpeedButton();
    const z210::ThreadFlags& flags = z210::Probe(form).Flags();
    // Idle means the run has ended, both thread flags are down, and the button is unchecked and
    // shows its idle caption again.
    const auto idle = [&] {
        return flags.RunEnded.load() && !flags.MainThreadRunning.load() && !flags.DacThreadRunning.load() &&
               !button->isChecked() && button->text() == Text("С   Т   А   Р   Т");
    };
    // Dialogs are compared by count from here on, so ones shown before the cycles do not fail the
    // run.
    const size_t dialogsBefore = dialogs.size();
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> way(0, 2);
    std::uniform_int_distribution<int> pause(0, options.longestPauseMs);
    Watchdog watchdog;

    for (int cycle = 1; cycle <= options.cycles; ++cycle) {
        // Records the failure with the cycle number and returns the outcome as it stands, with the
        // cycles completed before it.
        const auto fail = [&](const std::string& what) {
            outcome.failure = "cycle " + std::to_string(cycle) + ": " + what;
            return outcome;
        };
        // The conversion count before the start, so the wait and the recorded flag below see only
        // this cycle's conversions.
        const uint32_t conversions = z210sim::CallCount("Z210_ProcessAdcData");
        button->click();
        // Checked right after the click with no wait: the start must set both flags and check the
        // button before click returns.
        if (!flags.MainThreadRunning.load() || !flags.DacThreadRunning.load() || !button->isChecked())
            return fail("the start button did not start both run threads");
        switch (way(random)) {
            case 0: break;  // the stop follows at once
            // A condition that never holds turns WaitFor into a pause of 0 to longestPauseMs that
            // still handles events.
            case 1: WaitFor([] { return false; }, pause(random)); break;
            default:
                if (!WaitFor([&] { return z210sim::CallCount("Z210_ProcessAdcData") > conversions; }, kStopLimitMs))
                    return fail("no record was converted within 10 s");
        }
        // Whether a record was converted before the stop was asked for; counted in
        // recordsBeforeStop.
        const bool recorded = z210sim::CallCount("Z210_ProcessAdcData") > conversions;
        QElapsedTimer timer;
        timer.start();
        button->click();
        if (!WaitFor(idle, kStopLimitMs)) return fail("the stop did not end the run within 10 s");
        // Stop time from the second click to idle, in milliseconds.
        outcome.stopMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        uint32_t mask = 0;
        // The device must both answer OK and report a zero stream mask; the mask is quoted in the
        // failure text.
        if (Z210_GetEnabledStreams(form.DeviceHandle(), &mask) != Z210_OK || mask != 0)
            return fail("the device was left with streams enabled (mask " + std::to_string(mask) + ")");
        if (dialogs.size() != dialogsBefore)
            return fail("a dialog appeared: " + dialogs.back().text.toStdString());
        ++outcome.cycles;
        outcome.recordsBeforeStop += recorded ? 1 : 0;
        // Beats only after a fully checked cycle, so a cycle stuck anywhere counts as no progress.
        watchdog.Beat(cycle);
        if (options.afterCycle) options.afterCycle(cycle);
    }
    return outcome;
}

}  // namespace z210test
