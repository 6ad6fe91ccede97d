// The STATus subsystem: QUEStionable and OPERation conditions from what the instrument does, their
// events latched per connection, enable masks feeding the status byte and the service request,
// *CLS and STATus:PRESet.
#include <gtest/gtest.h>

#include "interpreter_fixture.h"
#include "scpi/commands/status_register.h"

namespace z210test {
namespace {

std::string Bits(uint16_t value) { return std::to_string(value); }

TEST_F(InterpreterTest, ResetPresetAndClearRunWithoutError) {
    EXPECT_EQ(Query("*RST;:STAT:PRES;*CLS;:SYST:ERR?"), "0,\"No error\"");
    EXPECT_EQ(Query("STATUS:QUESTIONABLE:ENABLE 1;:STAT:OPER:ENAB 16;:STAT:QUES:ENAB?;:STAT:OPER:ENAB?"), "1;16");
    EXPECT_EQ(Query("STAT:PRES;:STAT:QUES:ENAB?;:STAT:OPER:ENAB?"), "0;0");
    // Bit 15 is not kept; a mask beyond 16 bits is out of range.
    EXPECT_EQ(Query("STAT:OPER:ENAB 65535;:STAT:OPER:ENAB?"), "32767");
    Send("STAT:OPER:ENAB 65536");
    EXPECT_EQ(Errors(), std::vector<int>{kDataOutOfRange});
}

// A measurement sets OPERation measuring while it runs; an over-range reading of its record the
// QUEStionable voltage bit, a value without a tone the frequency bit. Events stay latched after
// the condition went and are cleared by reading them.
TEST_F(InterpreterTest, ConditionsComeFromTheMeasurementAndLatchAsEvents) {
    Send("CONF:VOLT:ACDC (@1,2);:INIT");
    EXPECT_EQ(Query("STAT:OPER:COND?"), Bits(kOperationMeasuring));
    DeviceEvent record = Record(1, 0.0);
    record.record.readings[0].status = z210::ReadingStatus::OverRange;
    record.record.readings[1].acVolts.reset();
    record.record.readings[1].status = z210::ReadingStatus::NoSignal;
    Event(record);
    Event(Ended(1));
    EXPECT_EQ(Query("STAT:OPER:COND?;:STAT:QUES:COND?"), "0;" + Bits(kQuestionableVoltage | kQuestionableFrequency));
    EXPECT_EQ(Query("STAT:OPER?;:STAT:OPER?"), Bits(kOperationMeasuring) + ";0");
    EXPECT_EQ(Query("STAT:QUES:EVEN?;:STAT:QUES?"), Bits(kQuestionableVoltage | kQuestionableFrequency) + ";0");
    // A clean record clears the condition; the event latched only the rise.
    Send("INIT");
    Event(Record(2, 0.0));
    Event(Ended(2));
    EXPECT_EQ(Query("STAT:QUES:COND?;:STAT:QUES?"), "0;0");
}

// The summaries of the enabled events are bits 3 and 7 of the status byte and, enabled by *SRE,
// request service; *CLS clears the events and so the summaries.
TEST_F(InterpreterTest, EnabledEventsFeedTheStatusByteAndTheServiceRequest) {
    struct Case {
        const char* enable;
        int statusByte;
    };
    const Case cases[] = {
        {"STAT:QUES:ENAB 1;:STAT:OPER:ENAB 0", 8},
        {"STAT:QUES:ENAB 0;:STAT:OPER:ENAB 16", 128},
        {"STAT:QUES:ENAB 1;:STAT:OPER:ENAB 16", 136},
        {"STAT:QUES:ENAB 32;:STAT:OPER:ENAB 32", 0},  // bits that did not rise
    };
    for (const Case& c : cases) {
        // *RST clears the conditions, so each case's over-range reading rises again.
        Send("*RST;*CLS;*SRE 0;:" + std::string(c.enable) + ";:INIT");
        DeviceEvent record = Record(device.requests.size(), 0.0);
        record.record.readings[0].status = z210::ReadingStatus::OverRange;
        Event(record);
        Event(Ended(record.job));
        EXPECT_EQ(Query("*STB?"), std::to_string(c.statusByte)) << c.enable;
        Send("*SRE 136");
        EXPECT_EQ(Query("*STB?"), std::to_string(c.statusByte == 0 ? 0 : c.statusByte | 64)) << c.enable;
        Send("*CLS");
        EXPECT_EQ(Query("*STB?"), "0") << c.enable;
    }
}

// The transition filters choose the edges: with NTRansition the end of a measurement is latched,
// without PTRansition its start is not.
TEST_F(InterpreterTest, TransitionFiltersChooseTheEdgesThatLatch) {
    Send("STAT:OPER:PTR 0;NTR 16;:INIT");
    EXPECT_EQ(Query("STAT:OPER?"), "0");
    Event(Record(1, 0.0));
    Event(Ended(1));
    EXPECT_EQ(Query("STAT:OPER?"), Bits(kOperationMeasuring));
    Send("STAT:PRES;:INIT");
    Event(Ended(2));
    EXPECT_EQ(Query("STAT:OPER?"), Bits(kOperationMeasuring));
}

// Each connection latches the rise for itself; a connection opened while a condition holds sees
// no event of it.
TEST_F(InterpreterTest, EachConnectionLatchesItsOwnEvents) {
    const SessionId other = interpreter->Open();
    Send("OUTP1 ON");
    Event(Done(1));
    const SessionId late = interpreter->Open();
    EXPECT_EQ(Query("STAT:OPER:COND?", late), Bits(kOperationOutputs));
    EXPECT_EQ(Query("STAT:OPER?", late), "0");
    EXPECT_EQ(Query("STAT:OPER?", other), Bits(kOperationOutputs));
    EXPECT_EQ(Query("STAT:OPER?"), Bits(kOperationOutputs));
    EXPECT_EQ(Query("STAT:OPER?"), "0");
}

}  // namespace
}  // namespace z210test
