// Timed and bus-triggered scans and autorange, with the device side played by the test: what each
// trigger asks of the device, the records per trigger, the OPERation conditions on the way, and
// the ranges a first record picks.
#include <gtest/gtest.h>

#include "interpreter_fixture.h"
#include "scpi/commands/autorange.h"
#include "scpi/commands/status_register.h"

namespace z210test {
namespace {

// A record of one value per input: DC `dc`, AC `ac` (the fixture's 32 inputs).
DeviceEvent FlatRecord(uint64_t job, double dc, double ac) {
    DeviceEvent event;
    event.kind = DeviceEvent::Kind::Record;
    event.job = job;
    for (int k = 0; k < kChannelCount; ++k)
        event.record.readings.push_back({k + 1, 10.0, z210::kParameterAcDc, dc, ac, 1000.0, z210::ReadingStatus::Ok});
    return event;
}

TEST_F(InterpreterTest, ImmediateTriggersGoToTheDeviceAsOneRun) {
    Send("CONF:VOLT:DC (@1,2);:TRIG:COUN 2;:SAMP:COUN 3;:INIT");
    EXPECT_EQ(device.requests, std::vector<std::string>{"measure 1 records 6 channels 1,2"});
    for (int k = 0; k < 6; ++k) Event(FlatRecord(1, k, 0.0));
    Event(Ended(1));
    EXPECT_EQ(Query("DATA:POIN?"), "12");
    EXPECT_EQ(Errors(), std::vector<int>{});
}

// With the bus source each *TRG starts SAMPle:COUNt records; between them the measurement waits
// for its trigger, and a *TRG while its records run, or without a measurement, is ignored.
TEST_F(InterpreterTest, BusTriggersStartEachGroupOfRecords) {
    Send("CONF:VOLT:DC (@1);:TRIG:SOUR BUS;COUN 2;:SAMP:COUN 3;:INIT");
    EXPECT_TRUE(device.requests.empty());
    const std::string waiting = std::to_string(kOperationMeasuring | kOperationWaitingTrigger);
    EXPECT_EQ(Query("STAT:OPER:COND?"), waiting);
    for (uint64_t trigger = 1; trigger <= 2; ++trigger) {
        Send("*TRG");
        ASSERT_EQ(device.requests.size(), trigger);
        EXPECT_EQ(device.requests.back(), "measure 1 records 3 channels 1");
        EXPECT_EQ(Query("STAT:OPER:COND?"), std::to_string(kOperationMeasuring));
        Send("*TRG");
        EXPECT_EQ(Errors(), std::vector<int>{kTriggerIgnored});
        for (int k = 0; k < 3; ++k) Event(FlatRecord(1, static_cast<double>(trigger), 0.0));
        Event(Ended(1));
    }
    EXPECT_EQ(Query("STAT:OPER:COND?"), "0");
    EXPECT_EQ(Query("DATA:POIN?"), "6");
    Send("*TRG");
    EXPECT_EQ(Errors(), std::vector<int>{kTriggerIgnored});
    // READ? cannot wait for a *TRG that its own line keeps out.
    Send("READ?");
    EXPECT_EQ(Errors(), std::vector<int>{kTriggerDeadlock});
}

// A measurement waiting for *TRG has nothing on the device side: ABORt and *RST end it at once,
// and a pending *OPC completes.
TEST_F(InterpreterTest, AMeasurementWaitingForItsBusTriggerEndsAtOnce) {
    for (const char* end : {"ABOR", "*RST"}) {
        Send("TRIG:SOUR BUS;:INIT;*OPC");
        EXPECT_EQ(Query(std::string(end) + ";*OPC?;*ESR?"), "1;1") << end;
        EXPECT_EQ(Query("STAT:OPER:COND?"), "0") << end;
    }
    EXPECT_TRUE(device.requests.empty());
    EXPECT_EQ(Errors(), std::vector<int>{});
}

// With the timer source the first trigger is at once and each next one TRIGger:TIMer after the one
// before: the device side waits out the rest, the outputs playing meanwhile.
TEST_F(InterpreterTest, TimerTriggersAreSpacedByTheTimer) {
    Send("CONF:VOLT:DC (@2);:TRIG:SOUR TIM;TIM 5;COUN 3;:INIT");
    ASSERT_EQ(device.requests, std::vector<std::string>{"measure 1 records 1 channels 2"});
    EXPECT_EQ(device.delays[0], 0.0);
    EXPECT_EQ(Query("STAT:OPER:COND?"), std::to_string(kOperationMeasuring));
    for (size_t trigger = 2; trigger <= 3; ++trigger) {
        Event(FlatRecord(1, 0.0, 0.0));
        Event(Ended(1));
        ASSERT_EQ(device.requests.size(), trigger);
        EXPECT_EQ(device.requests.back(), "measure 1 records 1 channels 2 later");
        // Due 5 s after the one before, which started a moment ago.
        EXPECT_GT(device.delays.back(), 4.0);
        EXPECT_LE(device.delays.back(), 5.0 * static_cast<double>(trigger - 1));
        EXPECT_EQ(Query("STAT:OPER:COND?"), std::to_string(kOperationMeasuring | kOperationWaitingTrigger));
    }
    Event(FlatRecord(1, 0.0, 0.0));
    EXPECT_EQ(Query("STAT:OPER:COND?"), std::to_string(kOperationMeasuring));
    Event(Ended(1));
    EXPECT_EQ(device.requests.size(), 3u);
    EXPECT_EQ(Query("FETC?"), "+0.00000000E+00,+0.00000000E+00,+0.00000000E+00");
    // Endless timed scans go on until aborted.
    Send("TRIG:COUN INF;:INIT");
    Event(Ended(2));
    Event(Ended(2));
    EXPECT_EQ(device.requests.size(), 6u);
    Send("ABOR");
    EXPECT_EQ(device.requests.back(), "abort 2");
    Event(Ended(2));
    EXPECT_EQ(Query("STAT:OPER:COND?"), "0");
}

// Autorange: a first record at 10 V measuring AC+DC picks each autoranging channel's range; the
// readings are those of the record that follows in the picked ranges. ONCE picks once.
TEST_F(InterpreterTest, AutorangePicksTheRangesFromAFirstRecord) {
    Send("CONF:VOLT:DC AUTO,(@1,2,3);:VOLT:RANG:AUTO ONCE,(@3);:CONF:VOLT:DC 2,(@4);:ROUT:SCAN (@1:4);:INIT");
    ASSERT_EQ(device.requests, std::vector<std::string>{"measure 1 records 1 channels 1,2,3,4"});
    EXPECT_EQ(device.lastSetup.ranges[0], 0);
    EXPECT_EQ(device.lastSetup.types[0], z210::kParameterAcDc);
    EXPECT_EQ(device.lastSetup.ranges[3], 2);
    EXPECT_EQ(device.lastSetup.types[3], z210::kParameterDc);
    EXPECT_EQ(Query("STAT:OPER:COND?"), std::to_string(kOperationMeasuring | kOperationRanging));
    DeviceEvent first = FlatRecord(1, 0.3, 0.0);
    first.record.readings[1].dcVolts = -0.1;
    first.record.readings[1].acVolts = 0.1;
    first.record.readings[2].status = z210::ReadingStatus::OverRange;
    Event(first);
    Event(Ended(1));
    EXPECT_EQ(Query("DATA:POIN?"), "0");  // the first record is not a reading
    ASSERT_EQ(device.requests.size(), 2u);
    EXPECT_EQ(device.requests.back(), "measure 1 records 1 channels 1,2,3,4");
    EXPECT_EQ((std::array<int, 4>{device.lastSetup.ranges[0], device.lastSetup.ranges[1], device.lastSetup.ranges[2],
                                  device.lastSetup.ranges[3]}),
              (std::array<int, 4>{4, 4, 0, 2}));
    EXPECT_EQ(device.lastSetup.types[0], z210::kParameterDc);
    Event(FlatRecord(1, 0.3, 0.0));
    Event(Ended(1));
    EXPECT_EQ(Query("DATA:POIN?"), "4");
    EXPECT_EQ(Query("VOLT:RANG? (@1:3);:VOLT:RANG:AUTO? (@1:4)"), "+5.00000000E-01,+5.00000000E-01,+1.00000000E+01;1,1,0,0");
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST(Autorange, TheSmallestRangeThatHoldsThePeakWithHeadroom) {
    struct Case {
        double dc;
        double ac;
        z210::AmplitudeType type;
        z210::ReadingStatus status;
        int index;
    };
    using enum z210::AmplitudeType;
    const z210::ReadingStatus ok = z210::ReadingStatus::Ok;
    const Case cases[] = {
        {0.0, 0.0, Rms, ok, 5},
        {0.18, 0.0, Rms, ok, 5},    // 0.9 of 0.2 V
        {-0.181, 0.0, Rms, ok, 4},  // the sign does not matter
        {0.0, 0.7, Rms, ok, 2},     // 0.99 V peak
        {0.0, 0.7, Amplitude, ok, 3},
        {1.0, 0.5, Amplitude, ok, 2},
        {4.5, 0.0, Rms, ok, 1},
        {4.6, 0.0, Rms, ok, 0},
        {0.01, 0.0, Rms, z210::ReadingStatus::OverRange, 0},
    };
    for (const Case& c : cases) {
        z210::Reading reading{1, 10.0, z210::kParameterAcDc, c.dc, c.ac, std::nullopt, c.status};
        EXPECT_EQ(AutorangeIndex(reading, c.type), c.index) << c.dc << " " << c.ac;
    }
}

}  // namespace
}  // namespace z210test
