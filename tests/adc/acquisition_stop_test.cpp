// A run's waits, watched from a second thread: the DAC preload handshake, a run without ADC
// stream that idles until stopped, and a stop request while a record is being received.
#include <chrono>
#include <thread>

#include "acquisition_fixture.h"

namespace z210test {
namespace {

using z210::ComputationMethod;

// Waits (up to 10 s) until the condition holds.
bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool CalledAtLeast(const char* operation, uint32_t count) {
    return Eventually([&] { return z210sim::CallCount(operation) >= count; });
}

class AcquisitionWaits : public AcquisitionBench {
protected:
    void SetUp() override { Install(z210sim::DefaultBoard(1)); }

    // Runs on this thread while `watch` runs on another; the stop request follows the watch at
    // the latest, so a failed check cannot leave the run waiting.
    RecordingView RunWatched(z210::AcquisitionSetup setup, const std::function<void()>& watch) {
        terminated_ = false;
        adcStreamsReady_ = false;
        dacPreloaded_ = false;
        RecordingView view(std::move(setup), terminated_, 1000);
        std::thread watcher([&] {
            watch();
            terminated_ = true;
        });
        RunWith(view);
        watcher.join();
        return view;
    }

    z210::AcquisitionSetup DacOnly(uint32_t mask) {
        z210::AcquisitionSetup setup = MakeSetup({}, ComputationMethod::Sum, 0.75);
        setup.streamMask = mask;
        setup.setDacRate = mask != 0;
        return setup;
    }
};

TEST_F(AcquisitionWaits, TheStreamsStartOnlyAfterTheDacPreloadAndTheRunIdlesWithoutAdc) {
    uint32_t startsBeforePreload = 99, maskWhileRunning = 0;
    const RecordingView view = RunWatched(DacOnly(Z210_STREAM_DAC1), [&] {
        ASSERT_TRUE(Eventually([&] { return adcStreamsReady_.load(); }));
        startsBeforePreload = z210sim::CallCount("Z210_StreamsStart");
        dacPreloaded_ = true;
        EXPECT_TRUE(CalledAtLeast("Z210_StreamsStart", 1));
        EXPECT_EQ(Z210_GetEnabledStreams(h_, &maskWhileRunning), 0);
    });
    EXPECT_EQ(startsBeforePreload, 0u);
    EXPECT_EQ(maskWhileRunning, Z210_STREAM_DAC1);
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(view.dacRates, std::vector<double>{100000.0});
    EXPECT_TRUE(view.adcShapes.empty());
    EXPECT_EQ(z210sim::CallCount("Z210_Recv"), 0u);
    ExpectStreamsDisabledAndStopped("DAC only");
}

TEST_F(AcquisitionWaits, AStopEndsTheWaitForAPreloadThatNeverComes) {
    const RecordingView view = RunWatched(DacOnly(Z210_STREAM_DAC1 | Z210_STREAM_DAC2),
                                          [&] { EXPECT_TRUE(Eventually([&] { return adcStreamsReady_.load(); })); });
    EXPECT_TRUE(view.errors.empty());
    ExpectStreamsDisabledAndStopped("stopped while waiting");
}

TEST_F(AcquisitionWaits, WithNeitherAdcNorDacTheStreamsAreStillEnabledAndStarted) {
    uint32_t maskWhileRunning = 0xFF;
    const RecordingView view = RunWatched(DacOnly(0), [&] {
        EXPECT_TRUE(CalledAtLeast("Z210_StreamsStart", 1));
        EXPECT_EQ(Z210_GetEnabledStreams(h_, &maskWhileRunning), 0);
    });
    EXPECT_EQ(z210sim::CallCount("Z210_StreamsEnable"), 1u);
    EXPECT_EQ(maskWhileRunning, 0u);
    EXPECT_TRUE(view.dacRates.empty());
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(z210sim::CallCount("Z210_Recv"), 0u);
}

TEST_F(AcquisitionWaits, AStopDuringABlockDropsThePartialRecord) {
    // Paced by a clock the watcher moves: the second block waits until it does.
    const auto clock = std::make_shared<z210sim::ManualClock>();
    Install(z210sim::DefaultBoard(1), 1.0, clock);
    z210::AcquisitionSetup setup = MakeSetup({{3, z210::kParameterDc}}, ComputationMethod::Sum, 0.5);
    setup.adcCoefs = FactoryPairs();
    selected_[3] = true;
    const RecordingView view = RunWatched(setup, [&] {
        ASSERT_TRUE(CalledAtLeast("Z210_Recv", 1));
        clock->AdvanceSeconds(0.15);  // the first block of five
        ASSERT_TRUE(CalledAtLeast("Z210_Recv", 2));
        terminated_ = true;
        clock->AdvanceSeconds(1.0);
    });
    EXPECT_TRUE(view.errors.empty());
    EXPECT_TRUE(view.records.empty());
    EXPECT_EQ(z210sim::CallCount("Z210_Recv"), 2u);
    EXPECT_EQ(z210sim::CallCount("Z210_ProcessAdcData"), 0u);
    ExpectStreamsDisabledAndStopped("stopped in a block");
}

}  // namespace
}  // namespace z210test
