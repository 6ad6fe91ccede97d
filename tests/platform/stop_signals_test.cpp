// What a stop signal does to the request: the first raises it; a repeat counts once while the
// first is handled (within a second, or before the device is stopped); only a later one forces
// the default action.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "stop_signals.h"

namespace z210test {
namespace {

using z210::StopVerdict;

constexpr int64_t kSecond = 1'000'000'000;

TEST(StopSignals, ARepeatCountsOnceWhileTheFirstIsHandled) {
    struct Step {
        int64_t atNs;
        bool deviceStoppedBefore;
        int signalNumber;
        StopVerdict verdict;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } rows[] = {
        {"the first", {{5 * kSecond, false, SIGTERM, StopVerdict::Requested}}},
        {"twice at once, as timeout sends it",
         {{kSecond, false, SIGTERM, StopVerdict::Requested}, {kSecond, false, SIGTERM, StopVerdict::CountedOnce}}},
        {"again before the device is stopped, however late",
         {{kSecond, false, SIGINT, StopVerdict::Requested}, {30 * kSecond, false, SIGINT, StopVerdict::CountedOnce}}},
        {"again within a second of the first, the device stopped",
         {{kSecond, false, SIGINT, StopVerdict::Requested},
          {2 * kSecond - 1, true, SIGINT, StopVerdict::CountedOnce}}},
        {"again a second after the first, the device stopped",
         {{kSecond, false, SIGINT, StopVerdict::Requested}, {2 * kSecond, true, SIGTERM, StopVerdict::ForceDefault}}},
    };
    for (const auto& row : rows) {
        z210::StopRequest request;
        for (const Step& step : row.steps) {
            if (step.deviceStoppedBefore) request.deviceStopped.store(true);
            EXPECT_EQ(z210::TakeStopSignal(request, step.signalNumber, step.atNs), step.verdict) << row.what;
        }
        EXPECT_TRUE(request.raised.load()) << row.what;
        EXPECT_EQ(request.signal.load(), row.steps.front().signalNumber) << row.what << ": the first one counts";
    }
}

TEST(StopSignals, TheProgramsOwnStopIsNoSignal) {
    z210::StopRequest request;
    request.raised.store(true);  // the program ended its run itself
    EXPECT_EQ(z210::TakeStopSignal(request, SIGTERM, kSecond), StopVerdict::Requested);
    EXPECT_EQ(request.signal.load(), SIGTERM);
}

}  // namespace
}  // namespace z210test
