// Injected faults, a vanishing device, concurrent receive and send, blocked calls woken.
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sim_fixture.h"

namespace z210test {
namespace {

using Action = z210sim::FaultRule::Action;

// Before each test the base SetUp installs the manual clock and the default bench; then the board
// is opened on h_.
class Faults : public SimBench {
protected:
    void SetUp() override {
        SimBench::SetUp();
        ASSERT_EQ(P210_Open(h_, Board().serial.c_str()), 0);
    }
    // Enables one channel at divider 1 and starts the ADC stream. It then moves the manual clock
    // 10 ms so that at least 1000 words are waiting and a receive with timeout 0 returns them at
    // once.
    void Stream() {
        ConfigureAdc(h_, {{2, 0, 0, 1}}, 1, nullptr);
        ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC), 0);
        ASSERT_EQ(Z210_StreamsStart(h_), 0);
        clock_->AdvanceSeconds(0.01);
    }
    Handle h_;
};

// A fault rule holds the operation, a serial ("" for any device), the call number (0 for every
// call), the action, the result returned and a word count. Here only the second SetAdcCoef call
// fails.
TEST_F(Faults, AnOperationFailsOnItsNthCallOrAlways) {
    z210sim::AddFault({"Z210_SetAdcCoef", "", 2, Action::Fail, -77, 0});
    EXPECT_EQ(Z210_SetAdcCoef(h_, 0, 1, 0), 0);
    EXPECT_EQ(Z210_SetAdcCoef(h_, 1, 1, 0), -77);
    EXPECT_EQ(Z210_SetAdcCoef(h_, 2, 1, 0), 0);

    z210sim::AddFault({"Z210_StreamsStop", "", 0, Action::Fail, Z210_ERR_INJECTED, 0});
    EXPECT_EQ(Z210_StreamsStop(h_), Z210_ERR_INJECTED);
    EXPECT_EQ(Z210_StreamsStop(h_), Z210_ERR_INJECTED);

    z210sim::AddFault({"Z210_GetDevInfo", "no-such-serial", 0, Action::Fail, -5, 0});
    Z210_DEV_INFO info;
    EXPECT_EQ(Z210_GetDevInfo(h_, &info), 0) << "a fault for another device";
}

// The first serial-list call returns -3 and the second succeeds. A failed Create returns null. The
// OpenUsb rule matches the module's serial and is given call 0, so it fails every time.
TEST_F(Faults, EnumerationCreateAndOpenFail) {
    z210sim::AddFault({"U210_UsbGetSerialList", "", 1, Action::Fail, -3, 0});
    z210sim::AddFault({"Z210_Create", "", 1, Action::Fail, 0, 0});
    z210sim::AddFault({"U210_OpenUsb", bench_.devices[1].serial, 0, Action::Fail, -40, 0});
    uint32_t count = 0;
    EXPECT_EQ(U210_UsbGetSerialList(nullptr, 0, 0, &count), -3);
    EXPECT_EQ(U210_UsbGetSerialList(nullptr, 0, 0, &count), 1);
    EXPECT_EQ(Z210_Create(), nullptr);
    Handle h;
    EXPECT_EQ(U210_OpenUsb(h, bench_.devices[1].serial.c_str()), -40);
}

// Short caps the words moved at the rule's count, even at 0, with no error. The third receive has
// no rule and moves all 1000 words.
TEST_F(Faults, ReceiveAndSendMoveFewerWordsOrNone) {
    Stream();
    std::vector<uint32_t> words(1000);
    z210sim::AddFault({"Z210_Recv", "", 1, Action::Short, 0, 10});
    z210sim::AddFault({"Z210_Recv", "", 2, Action::Short, 0, 0});
    EXPECT_EQ(Z210_Recv(h_, words.data(), 1000, 0), 10);
    EXPECT_EQ(Z210_Recv(h_, words.data(), 1000, 0), 0);
    EXPECT_EQ(Z210_Recv(h_, words.data(), 1000, 0), 1000);

    ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_DAC1), 0);
    z210sim::AddFault({"Z210_Send", "", 0, Action::Short, 0, 3});
    EXPECT_EQ(Z210_Send(h_, words.data(), 100, 0), 3);
}

// The second receive vanishes the board. From then on calls give DEVICE_GONE, and the board is no
// longer listed.
TEST_F(Faults, AVanishedDeviceFailsEveryCallAndIsNoLongerListed) {
    Stream();
    z210sim::AddFault({"Z210_Recv", "", 2, Action::Vanish, 0, 0});
    std::vector<uint32_t> words(100);
    EXPECT_EQ(Z210_Recv(h_, words.data(), 100, 0), 100);
    EXPECT_EQ(Z210_Recv(h_, words.data(), 100, 0), Z210_ERR_DEVICE_GONE);
    EXPECT_EQ(Z210_StreamsStop(h_), Z210_ERR_DEVICE_GONE);
    uint32_t count = 9;
    ASSERT_EQ(P210_GetSerialList(nullptr, 0, 0, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(Z210_Close(h_), Z210_ERR_DEVICE_GONE);
    // Close reports DEVICE_GONE but still lets the handle go, so a second Close returns 0.
    EXPECT_EQ(Z210_Close(h_), 0) << "the handle was let go all the same";
}

// A steady clock makes time pass for real. At about 2 words a second, a 1000-word receive with a
// 60 s timeout blocks, and the 50 ms wait confirms this. StreamsStop must wake it with a partial
// count from 0 to 999, not an error.
TEST_F(Faults, StopWakesABlockedReceive) {
    z210sim::UseClock(std::make_shared<z210sim::SteadyClock>());
    ConfigureAdc(h_, {{2, 0, 0, 1}}, Z210_DIVIDER_MAX, nullptr);  // about 2 words a second
    ASSERT_EQ(Z210_StreamsEnable(h_, Z210_STREAM_ADC), 0);
    ASSERT_EQ(Z210_StreamsStart(h_), 0);
    auto blocked = std::async(std::launch::async, [&] {
        std::vector<uint32_t> words(1000);
        return Z210_Recv(h_, words.data(), 1000, 60000);
    });
    EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    ASSERT_EQ(Z210_StreamsStop(h_), 0);
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the stop woke it";
    const int32_t n = blocked.get();
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 1000);
}

// Every call blocked on a device returns Z210_ERR_DEVICE_GONE as soon as the device goes, whether
// it is unplugged or vanishes in another call: a receive and a send while the streams run (the
// clock stands still, so nothing arrives and nothing is played), a send while the preload FIFO is
// full. How long each took to return after the device went is recorded as wake_us_<case>_<call>.
TEST_F(Faults, VanishingWakesEveryBlockedCall) {
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* name;
        bool streaming;   // else preloading
        bool byOtherCall;  // else unplugged
    };
    const Case cases[] = {{"streaming_unplugged", true, false},
                          {"streaming_vanished_in_another_call", true, true},
                          {"preloading_unplugged", false, false},
                          {"preloading_vanished_in_another_call", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 16-word DAC FIFO lets a 100-word send block during preload. Install resets the bench
        // and its device state for each case, while the manual clock from SetUp stays still.
        bench_.dacFifoWords = 16;
        Install(bench_);
        Handle h;
        ASSERT_EQ(P210_Open(h, Board().serial.c_str()), 0);
        double dacHz = 1;  // the slowest output, so a send waits in long steps
        ASSERT_EQ(Z210_SetOutFreq(h, &dacHz), 0);
        ConfigureAdc(h, {{2, 0, 0, 1}}, Z210_DIVIDER_MAX, nullptr);
        ASSERT_EQ(Z210_StreamsEnable(h, Z210_STREAM_ADC | Z210_STREAM_DAC1), 0);
        // Only the streaming case starts the streams and adds a receive. While preloading, only
        // the send blocks.
        ASSERT_EQ(c.streaming ? Z210_StreamsStart(h) : Z210_PreloadStart(h), 0);

        struct Blocked {
            const char* call;
            std::future<std::pair<int32_t, Clock::time_point>> result;
        };
        std::vector<Blocked> blocked;
        if (c.streaming)
            blocked.push_back({"recv", std::async(std::launch::async, [&h] {
                                   std::vector<uint32_t> words(1000);
                                   const int32_t n = Z210_Recv(h, words.data(), 1000, 60000);
                                   return std::make_pair(n, Clock::now());
                               })});
        blocked.push_back({"send", std::async(std::launch::async, [&h] {
                               std::vector<uint32_t> words(100);
                               const int32_t n = Z210_Send(h, words.data(), 100, 60000);  // the FIFO holds 16
                               return std::make_pair(n, Clock::now());
                           })});
        // Every call must still be blocked after 50 ms, before the device goes.
        for (Blocked& b : blocked)
            ASSERT_EQ(b.result.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << b.call;

        // Taken before the device goes, so each recorded wake time also covers the call that makes
        // it go.
        const Clock::time_point gone = Clock::now();
        if (c.byOtherCall) {
            // The rule vanishes the device on the first GetEnabledStreams call, and that call
            // itself returns DEVICE_GONE.
            z210sim::AddFault({"Z210_GetEnabledStreams", "", 1, Action::Vanish, 0, 0});
            uint32_t mask = 0;
            EXPECT_EQ(Z210_GetEnabledStreams(h, &mask), Z210_ERR_DEVICE_GONE);
        } else {
            ASSERT_TRUE(z210sim::VanishDevice(Board().serial));
        }
        for (Blocked& b : blocked) {
            ASSERT_EQ(b.result.wait_for(std::chrono::seconds(10)), std::future_status::ready) << b.call;
            const auto [n, returned] = b.result.get();
            EXPECT_EQ(n, Z210_ERR_DEVICE_GONE) << b.call;
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(returned - gone).count();
            RecordProperty(std::string("wake_us_") + c.name + "_" + b.call, std::to_string(us));
        }
        // Clears the rules so that none carries into the next case.
        z210sim::ClearFaults();
    }
}

TEST_F(Faults, ReceiveAndSendRunTogetherOnOneHandle) {
    // A 20000-word DAC FIFO holds exactly one prepared block.
    bench_.speed = 20;
    bench_.dacFifoWords = 20000;
    Install(bench_);
    z210sim::UseClock(std::make_shared<z210sim::SteadyClock>());
    Handle h;
    ASSERT_EQ(P210_Open(h, Board().serial.c_str()), 0);
    double hz = 100000;
    ASSERT_EQ(Z210_SetOutFreq(h, &hz), 0);
    ConfigureAdc(h, {{0, 0, 0, 1}, {1, 0, 0, 1}}, 10, nullptr);
    ASSERT_EQ(Z210_StreamsEnable(h, Z210_STREAM_ADC | Z210_STREAM_DAC1 | Z210_STREAM_DAC2), 0);
    ASSERT_EQ(Z210_PreloadStart(h), 0);
    std::vector<double> level(10000, 1.0);
    std::vector<uint32_t> block(20000);
    // 10000 values for each of two DAC channels pack into 20000 words.
    ASSERT_EQ(Z210_PrepareData(h, level.data(), level.data(), nullptr, 10000, 3, block.data()), 0);
    // Preload fills the FIFO completely before the streams start.
    ASSERT_EQ(Z210_Send(h, block.data(), 20000, 500), 20000);
    ASSERT_EQ(Z210_StreamsStart(h), 0);

    // One thread sends 20 blocks while this thread receives 20 blocks on the same handle. Each
    // call must move its full 20000 words within 2 s. A short send ends the loop and returns its
    // count, which then fails the check against 400000.
    auto sender = std::async(std::launch::async, [&] {
        int32_t total = 0;
        for (int i = 0; i < 20; ++i) {
            const int32_t n = Z210_Send(h, block.data(), 20000, 2000);
            if (n != 20000) return n;
            total += n;
        }
        return total;
    });
    std::vector<uint32_t> words(20000);
    int32_t received = 0;
    for (int i = 0; i < 20; ++i) {
        const int32_t n = Z210_Recv(h, words.data(), 20000, 2000);
        ASSERT_EQ(n, 20000);
        received += n;
    }
    EXPECT_EQ(sender.get(), 400000);
    EXPECT_EQ(received, 400000);
    ASSERT_EQ(Z210_StreamsStop(h), 0);
}

}  // namespace
}  // namespace z210test
