// A simulated bench under a hand-moved clock, and small helpers to drive it through the
// public device operations.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim_library.h"
#include "z210api.h"

namespace z210test {

// A library handle that is always freed.
class Handle {
public:
    // The handle is created on construction and freed on destruction. It cannot be copied, so it
    // is freed once, and it converts to Z210_HANDLE so it can be passed straight to the
    // operations.
    Handle() : h_(Z210_Create()) {}
    ~Handle() { Z210_Free(h_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    operator Z210_HANDLE() const { return h_; }

private:
    Z210_HANDLE h_;
};

// One channel-table row, in the order Z210_SetLChannel takes its arguments.
struct Entry {
    uint32_t physical, mode, range, averaging;
};

class SimBench : public ::testing::Test {
protected:
    // The manual clock is installed before the bench. TearDown clears fault rules and restores a
    // steady clock, so the next test inherits neither.
    void SetUp() override {
        z210sim::UseClock(clock_);
        Install(z210sim::DefaultBench());
    }
    void TearDown() override {
        z210sim::ClearFaults();
        z210sim::UseClock(std::make_shared<z210sim::SteadyClock>());
    }
    void Install(const z210sim::BenchSetup& bench) {
        // Keeps a copy of the bench so tests can read the serials, coefficients and counts of what
        // is installed.
        bench_ = bench;
        z210sim::InstallBench(bench);
    }
    const z210sim::DeviceModel& Board() const { return bench_.devices.at(0); }

    // Programs the channel table, the divider (delay 0) and the ADC pairs (identity when none).
    static void ConfigureAdc(Z210_HANDLE h, const std::vector<Entry>& table, uint32_t divider,
                             const Z210_COEF* coefs) {
        ASSERT_EQ(Z210_SetLChannelCount(h, static_cast<uint32_t>(table.size())), 0);
        for (uint32_t i = 0; i < table.size(); ++i)
            ASSERT_EQ(Z210_SetLChannel(h, i, table[i].physical, table[i].mode, table[i].range, table[i].averaging), 0);
        ASSERT_EQ(Z210_SetAdcFreqDivider(h, divider), 0);
        ASSERT_EQ(Z210_SetAdcInterframeDelay(h, 0), 0);
        const Z210_COEF identity{0.0, 1.0};
        for (uint32_t r = 0; r < 6; ++r) {
            const Z210_COEF& pair = coefs ? coefs[r] : identity;
            // The call takes scale before offset.
            ASSERT_EQ(Z210_SetAdcCoef(h, r, pair.Scale, pair.Offset), 0);
        }
        // Applies the settings made by the calls above.
        ASSERT_EQ(Z210_Configure(h, 0), 0);
    }

    // Receives and converts count words to volts.
    static std::vector<double> ReceiveVolts(Z210_HANDLE h, uint32_t count, uint32_t timeoutMs = 0) {
        std::vector<uint32_t> words(count);
        const int32_t n = Z210_Recv(h, words.data(), count, timeoutMs);
        EXPECT_EQ(n, static_cast<int32_t>(count));
        std::vector<double> volts(count);
        // In and out: the capacity goes in and the number of words converted comes back.
        uint32_t converted = count;
        EXPECT_EQ(Z210_ProcessAdcData(h, words.data(), volts.data(), &converted, Z210_PROCESS_VOLTS), 0);
        EXPECT_EQ(converted, count);
        return volts;
    }

    // Shared with the library through UseClock. Tests move it by hand, and it stands still
    // otherwise.
    std::shared_ptr<z210sim::ManualClock> clock_ = std::make_shared<z210sim::ManualClock>();
    z210sim::BenchSetup bench_;
};

}  // namespace z210test
