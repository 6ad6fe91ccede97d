// Bad handles, null pointers and out-of-range values: a negative code with a text, nothing changed.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "sim_fixture.h"

namespace z210test {
namespace {

// Opens the bench's board on h_ before each test; a failed open stops the test in SetUp.
class BadInput : public SimBench {
protected:
    void SetUp() override {
        SimBench::SetUp();
        ASSERT_EQ(P210_Open(h_, Board().serial.c_str()), 0);
    }
    Handle h_;
};

// A named call that takes the handle, so the same call can be tried on several handles.
struct Case {
    const char* what;
    std::function<int32_t(Z210_HANDLE)> call;
};

TEST_F(BadInput, EveryOperationRefusesAHandleItDoesNotKnow) {
    // An address no Z210_Create returned. Each operation must answer it, and a null handle, with
    // Z210_ERR_BAD_HANDLE.
    const auto bogus = reinterpret_cast<Z210_HANDLE>(uintptr_t{0xdeadbeef});
    uint32_t u = 0;
    // Valid frequencies and buffers, so that only the handle is wrong.
    double d = 1000, f = 1000;
    uint32_t word = 0;
    Z210_DEV_INFO info{};
    const std::vector<Case> cases = {
        {"Close", [](Z210_HANDLE h) { return Z210_Close(h); }},
        {"Free", [](Z210_HANDLE h) { return Z210_Free(h); }},
        {"P210_Open", [&](Z210_HANDLE h) { return P210_Open(h, Board().serial.c_str()); }},
        {"GetDevInfo", [&](Z210_HANDLE h) { return Z210_GetDevInfo(h, &info); }},
        {"SetRefFreq", [](Z210_HANDLE h) { return Z210_SetRefFreq(h, 2000000); }},
        {"SetLChannelCount", [](Z210_HANDLE h) { return Z210_SetLChannelCount(h, 1); }},
        {"SetAdcFreq", [&](Z210_HANDLE h) { return Z210_SetAdcFreq(h, &d, &f); }},
        {"StreamsStart", [](Z210_HANDLE h) { return Z210_StreamsStart(h); }},
        {"StreamsStop", [](Z210_HANDLE h) { return Z210_StreamsStop(h); }},
        {"GetEnabledStreams", [&](Z210_HANDLE h) { return Z210_GetEnabledStreams(h, &u); }},
        {"Recv", [&](Z210_HANDLE h) { return Z210_Recv(h, &word, 1, 0); }},
        {"Send", [&](Z210_HANDLE h) { return Z210_Send(h, &word, 1, 0); }},
        {"GetNextExpectedLchNum", [&](Z210_HANDLE h) { return Z210_GetNextExpectedLchNum(h, &u); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(bogus), Z210_ERR_BAD_HANDLE) << c.what;
        EXPECT_EQ(c.call(nullptr), Z210_ERR_BAD_HANDLE) << c.what;
    }
    // A created but unopened handle is known to the library, so operations that need an open
    // device report Z210_ERR_NOT_OPEN instead.
    Handle unopened;
    EXPECT_EQ(Z210_GetDevInfo(unopened, &info), Z210_ERR_NOT_OPEN);
    EXPECT_EQ(Z210_Recv(unopened, &word, 1, 0), Z210_ERR_NOT_OPEN);
}

TEST_F(BadInput, OutOfRangeValuesAndNullPointersChangeNothing) {
    // A known configuration is set first so the checks after the table can show that no refused
    // call changed it: two channels, ADC 500000 Hz with frame 250000 Hz, and DAC 100000 Hz.
    ASSERT_EQ(Z210_SetLChannelCount(h_, 2), 0);
    ASSERT_EQ(Z210_SetLChannel(h_, 1, 5, 0, 2, 4), 0);
    double adc = 500000, frame = 250000;
    ASSERT_EQ(Z210_SetAdcFreq(h_, &adc, &frame), 0);
    double outHz = 100000;
    ASSERT_EQ(Z210_SetOutFreq(h_, &outHz), 0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    double zero = 0, negative = -5, notANumber = nan, positive = 1000;
    uint32_t word = 0;
    // Each case breaks one argument and keeps the rest valid. Logical channel 2 is refused with a
    // count of 2. Physical 32 is refused in mode 0, and physical 16 in mode 1. Range 6 and
    // averaging 129 are past their limits.
    const std::vector<Case> cases = {
        {"channel count 0", [](Z210_HANDLE h) { return Z210_SetLChannelCount(h, 0); }},
        {"channel count 129", [](Z210_HANDLE h) { return Z210_SetLChannelCount(h, 129); }},
        {"logical beyond count", [](Z210_HANDLE h) { return Z210_SetLChannel(h, 2, 0, 0, 0, 1); }},
        {"physical 32", [](Z210_HANDLE h) { return Z210_SetLChannel(h, 0, 32, 0, 0, 1); }},
        {"differential physical 16", [](Z210_HANDLE h) { return Z210_SetLChannel(h, 0, 16, 1, 0, 1); }},
        {"mode 2", [](Z210_HANDLE h) { return Z210_SetLChannel(h, 0, 0, 2, 0, 1); }},
        {"range 6", [](Z210_HANDLE h) { return Z210_SetLChannel(h, 0, 0, 0, 6, 1); }},
        {"averaging 129", [](Z210_HANDLE h) { return Z210_SetLChannel(h, 0, 0, 0, 0, 129); }},
        {"divider 0", [](Z210_HANDLE h) { return Z210_SetAdcFreqDivider(h, 0); }},
        {"divider 2^20+1", [](Z210_HANDLE h) { return Z210_SetAdcFreqDivider(h, Z210_DIVIDER_MAX + 1); }},
        {"delay too long", [](Z210_HANDLE h) { return Z210_SetAdcInterframeDelay(h, Z210_DIVIDER_MAX + 1); }},
        {"ADC frequency 0", [&](Z210_HANDLE h) { return Z210_SetAdcFreq(h, &zero, &positive); }},
        {"frame frequency < 0", [&](Z210_HANDLE h) { return Z210_SetAdcFreq(h, &positive, &negative); }},
        {"ADC frequency NaN", [&](Z210_HANDLE h) { return Z210_SetAdcFreq(h, &notANumber, &positive); }},
        {"null frequencies", [](Z210_HANDLE h) { return Z210_SetAdcFreq(h, nullptr, nullptr); }},
        {"DAC frequency < 0", [&](Z210_HANDLE h) { return Z210_SetOutFreq(h, &negative); }},
        {"DAC frequency null", [](Z210_HANDLE h) { return Z210_SetOutFreq(h, nullptr); }},
        {"ADC coef range 6", [](Z210_HANDLE h) { return Z210_SetAdcCoef(h, 6, 1, 0); }},
        {"ADC coef NaN", [&](Z210_HANDLE h) { return Z210_SetAdcCoef(h, 0, nan, 0); }},
        {"DAC coef channel 2", [](Z210_HANDLE h) { return Z210_SetDacCoef(h, 2, 1, 0); }},
        {"reference 1 MHz", [](Z210_HANDLE h) { return Z210_SetRefFreq(h, 1000000); }},
        {"external sync", [](Z210_HANDLE h) { return Z210_SetSyncMode(h, 1); }},
        {"unknown stream bit", [](Z210_HANDLE h) { return Z210_StreamsEnable(h, 0x80); }},
        {"configure flags", [](Z210_HANDLE h) { return Z210_Configure(h, 1); }},
        {"recv null", [](Z210_HANDLE h) { return Z210_Recv(h, nullptr, 10, 0); }},
        {"send null", [](Z210_HANDLE h) { return Z210_Send(h, nullptr, 10, 0); }},
        {"recv too many", [&](Z210_HANDLE h) { return Z210_Recv(h, &word, 0x80000000u, 0); }},
        {"process null count", [&](Z210_HANDLE h) { return Z210_ProcessAdcData(h, &word, &zero, nullptr, 1); }},
        {"process flags", [&](Z210_HANDLE h) { uint32_t n = 1; return Z210_ProcessAdcData(h, &word, &zero, &n, 4); }},
        {"prepare without channels", [&](Z210_HANDLE h) { return Z210_PrepareData(h, nullptr, nullptr, nullptr, 1, 3, &word); }},
        {"prepare NaN", [&](Z210_HANDLE h) { return Z210_PrepareData(h, &notANumber, nullptr, nullptr, 1, 3, &word); }},
        {"devinfo null", [](Z210_HANDLE h) { return Z210_GetDevInfo(h, nullptr); }},
        {"open null serial", [](Z210_HANDLE h) { return P210_Open(h, nullptr); }},
        {"record null", [](Z210_HANDLE h) { return Z210_OpenByDevRecord(h, nullptr); }},
    };
    // Only the sign and the presence of a text are checked, not which negative code each case
    // returns.
    for (const auto& c : cases) {
        const int32_t result = c.call(h_);
        EXPECT_LT(result, 0) << c.what;
        EXPECT_NE(Z210_GetErrorString(result), nullptr) << c.what;
    }

    uint32_t count = 0;
    ASSERT_EQ(Z210_GetLChannelCount(h_, &count), 0);
    EXPECT_EQ(count, 2u);
    double nowAdc = 0, nowFrame = 0;
    ASSERT_EQ(Z210_GetAdcFreq(h_, &nowAdc, &nowFrame), 0);
    EXPECT_DOUBLE_EQ(nowAdc, adc);
    EXPECT_DOUBLE_EQ(nowFrame, frame);
    // Preset to 99 so that a call that wrote nothing would not pass as an empty mask.
    uint32_t mask = 99;
    ASSERT_EQ(Z210_GetEnabledStreams(h_, &mask), 0);
    // The refused StreamsEnable with an unknown bit left no stream on.
    EXPECT_EQ(mask, 0u);
}

TEST_F(BadInput, ListCallsRefuseBadArguments) {
    Z210_SERIAL serial;
    EXPECT_EQ(P210_GetSerialList(nullptr, 0, 0, nullptr), Z210_ERR_NULL_POINTER);
    // The second and third arguments of 1 and 7 are refused as a bad parameter, even though the
    // count pointer is null here too.
    EXPECT_EQ(P210_GetSerialList(&serial, 1, 7, nullptr), Z210_ERR_BAD_PARAM);
    // Freeing a null record list is refused even with a count of 3.
    EXPECT_EQ(Z210_FreeDevRecordList(nullptr, 3), Z210_ERR_NULL_POINTER);
    Z210_DEV_RECORD record{};
    // Bus 9 alone makes the otherwise zeroed record a bad parameter.
    record.Bus = 9;
    EXPECT_EQ(Z210_OpenByDevRecord(h_, &record), Z210_ERR_BAD_PARAM);
}

TEST_F(BadInput, EveryCodeHasAText) {
    // Walks every code from Z210_ERR_NO_LIBRARY up to 0; each must have a text distinct from the
    // one an unknown code such as -12345 gets.
    for (int32_t code = Z210_ERR_NO_LIBRARY; code <= 0; ++code) {
        const char* text = Z210_GetErrorString(code);
        ASSERT_NE(text, nullptr);
        EXPECT_STRNE(text, Z210_GetErrorString(-12345)) << code;
    }
    // The unknown code still gets a non-empty text.
    EXPECT_GT(std::strlen(Z210_GetErrorString(-12345)), 0u);
}

TEST_F(BadInput, DacOperationsOnADeviceWithoutDacAreNotSupported) {
    // The bench is changed and reinstalled so the board lacks a DAC. A fresh handle is opened on
    // it rather than reusing h_, which was opened on the earlier bench.
    bench_.devices[0].hasDac = false;
    Install(bench_);
    Handle h;
    ASSERT_EQ(P210_Open(h, Board().serial.c_str()), 0);
    double hz = 1000;
    const double volts = 1;
    uint32_t word = 0;
    // Each DAC operation gets valid arguments, so the missing DAC is the only reason left to
    // refuse it.
    EXPECT_EQ(Z210_SetOutFreq(h, &hz), Z210_ERR_NOT_SUPPORTED);
    EXPECT_EQ(Z210_SetDacCoef(h, 0, 1, 0), Z210_ERR_NOT_SUPPORTED);
    EXPECT_EQ(Z210_StreamsEnable(h, Z210_STREAM_DAC1), Z210_ERR_NOT_SUPPORTED);
    EXPECT_EQ(Z210_PreloadStart(h), Z210_ERR_NOT_SUPPORTED);
    EXPECT_EQ(Z210_PrepareData(h, &volts, nullptr, nullptr, 1, 3, &word), Z210_ERR_NOT_SUPPORTED);
}

}  // namespace
}  // namespace z210test
