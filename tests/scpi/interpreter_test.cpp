// The interpreter with the device side played by the test: measurements and their records, the
// reading memory, waiting commands, several connections, interrupted queries, disconnects, the
// outputs and the ADC rate, and the status registers.
#include <gtest/gtest.h>

#include "interpreter_fixture.h"
#include "scpi/parser/response_text.h"

namespace z210test {
namespace {

using Kind = DeviceEvent::Kind;

std::string Numbers(std::initializer_list<double> values) {
    std::string text;
    for (const double value : values) text += (text.empty() ? "" : ",") + Nr3(value);
    return text;
}

TEST_F(InterpreterTest, AnInitiateMeasuresItsRecordsIntoTheMemoryAndFetchGivesTheLast) {
    Send("CONF:VOLT:DC (@3,1);:TRIG:COUN 2;:INIT");
    ASSERT_EQ(device.requests, std::vector<std::string>{"measure 1 records 2 channels 1,3"});
    EXPECT_TRUE(Send("FETC?").empty());  // waits for the end of a finite measurement
    Event(Record(1, 0.0));
    EXPECT_TRUE(replies.lines[session].empty());
    Event(Record(1, 10.0));
    Event(Ended(1));
    ASSERT_EQ(replies.lines[session].size(), 1u);
    EXPECT_EQ(replies.lines[session][0], Numbers({12.0, 10.0}) + "\n");
    EXPECT_EQ(Query("DATA:POIN?"), "4");
    EXPECT_EQ(Query("DATA:REM? 3"), Numbers({2.0, 0.0, 12.0}));
    EXPECT_EQ(Query("DATA:POIN?"), "1");
    EXPECT_EQ(Query("FETC?"), Numbers({12.0, 10.0}));
    EXPECT_EQ(Errors(), std::vector<int>{});
    // A new measurement starts with an empty memory; a set-up change makes the record stale.
    Send("INIT");
    EXPECT_EQ(Query("DATA:POIN?"), "0");
    Event(Ended(2));
    EXPECT_EQ(Query("APER 0.5;:FETC?"), "");
    EXPECT_EQ(Errors(), std::vector<int>{kDataStale});
}

TEST_F(InterpreterTest, ReadingsFollowTheScanOrderAndTheFunctions) {
    Send("CONF:VOLT:ACDC (@2);:CONF:VOLT:DC (@5);:CONF:FREQ (@7);:CONF:VOLT:AC (@9);:ROUT:SCAN (@5,2,7,9,2)");
    EXPECT_TRUE(Send("READ?").empty());
    DeviceEvent record = Record(1, 0.0);
    record.record.readings[4].status = z210::ReadingStatus::OverRange;
    record.record.readings[6].status = z210::ReadingStatus::NoSignal;
    record.record.readings[8].status = z210::ReadingStatus::OverRange;  // a level beyond the range: no AC, and over-range
    Event(record);
    Event(Ended(1));
    const z210::Reading& two = record.record.readings[1];
    EXPECT_EQ(replies.lines[session].at(0), Numbers({kOverloadValue, *two.acVolts, *two.dcVolts, kNotANumberValue,
                                                     kOverloadValue, *two.acVolts, *two.dcVolts}) +
                                                "\n");
}

TEST_F(InterpreterTest, AFailedMeasurementGivesItsErrorAndNoAnswer) {
    EXPECT_TRUE(Send("MEAS:VOLT:DC? 1,(@4)").empty());
    EXPECT_EQ(device.requests, std::vector<std::string>{"measure 1 records 1 channels 4"});
    EXPECT_EQ(device.lastSetup.ranges[3], 3);
    Event(Ended(1, {kHardwareError, "измерение: Не могу получить данные с модуля! - Z210_Recv: x (-14)"}));
    EXPECT_TRUE(replies.lines[session].empty());
    EXPECT_EQ(Query("SYST:ERR?"), "-240,\"Hardware error;измерение: Не могу получить данные с модуля! - Z210_Recv: x (-14)\"");
    EXPECT_EQ(Errors(), std::vector<int>{});
    // The next measurement goes ahead.
    EXPECT_TRUE(Send("READ?").empty());
    Event(Record(2, 1.0));
    Event(Ended(2));
    EXPECT_EQ(replies.lines[session].back(), Numbers({4.0}) + "\n");
}

TEST_F(InterpreterTest, WhileAMeasurementRunsOnlyWhatLeavesItAloneIsTaken) {
    Send("TRIG:COUN INF;:INIT");
    EXPECT_EQ(Query("*IDN?"), "Z210,P-210,21040517,1.5");
    EXPECT_EQ(Query("DATA:POIN?"), "0");
    Send("INIT");
    Send("CONF:VOLT:DC (@1)");
    Send("SOUR:VOLT 1");
    Send("APER 2");
    Send("TRIG:COUN 3");
    EXPECT_EQ(Errors(), (std::vector<int>{kInitIgnored, kSettingsConflict, kSettingsConflict, kSettingsConflict,
                                          kSettingsConflict}));
    EXPECT_TRUE(Send("FETC?").empty());  // an endless one answers with its first record
    Event(Record(1, 5.0));
    std::vector<double> expected;
    for (int k = 0; k < 16; ++k) expected.insert(expected.end(), {0.5 + k / 100.0, 5.0 + k});
    EXPECT_EQ(replies.lines[session].back(), Nr3List(expected) + "\n");
    EXPECT_EQ(Query("DATA:POIN?"), "32");
    EXPECT_TRUE(Send("ABOR").empty());
    EXPECT_EQ(device.requests.back(), "abort 1");
    EXPECT_TRUE(Send("INIT").empty());  // waits behind ABORt
    EXPECT_EQ(device.requests.size(), 2u);
    Event(Ended(1));
    EXPECT_EQ(device.requests.back(), "measure 2 records 0 channels 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(InterpreterTest, OperationCompleteAndWait) {
    Send("INIT;*OPC");
    EXPECT_EQ(Query("*ESR?"), "0");
    EXPECT_TRUE(Send("*OPC?").empty());
    Event(Ended(1));
    EXPECT_EQ(replies.lines[session].back(), "1\n");
    EXPECT_EQ(Query("*ESR?"), "1");
    Send("INIT;*WAI");
    EXPECT_TRUE(Send("*IDN?").empty());  // behind *WAI
    Event(Ended(2));
    EXPECT_EQ(replies.lines[session].back(), "Z210,P-210,21040517,1.5\n");
}

TEST_F(InterpreterTest, ANewLineInterruptsAQueryThatWaits) {
    EXPECT_TRUE(Send("READ?").empty());
    EXPECT_TRUE(Send("*IDN?").empty());  // waits for the aborted measurement to end
    EXPECT_EQ(device.requests.back(), "abort 1");
    Event(Ended(1));
    EXPECT_EQ(replies.lines[session], std::vector<std::string>{"Z210,P-210,21040517,1.5\n"});
    EXPECT_EQ(Errors(), std::vector<int>{kQueryInterrupted});
    // A line without a query is not interrupted.
    Send("INIT;*WAI");
    Send("*CLS");
    EXPECT_EQ(device.requests.back(), "measure 2 records 1 channels 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    Event(Ended(2));
    EXPECT_EQ(Errors(), std::vector<int>{});
    // A waiting FETCh? of someone else's measurement is left, not aborted.
    const SessionId other = interpreter->Open();
    Send("TRIG:COUN INF;:INIT", other);
    EXPECT_TRUE(Send("FETC?").empty());
    EXPECT_EQ(Query("*TST?"), "0");
    EXPECT_EQ(Errors(), std::vector<int>{kQueryInterrupted});
    EXPECT_EQ(device.requests.back(), "measure 3 records 0 channels 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
}

TEST_F(InterpreterTest, ConnectionsKeepTheirOwnErrorsAndTakeTurnsWithTheirLines) {
    const SessionId other = interpreter->Open();
    EXPECT_TRUE(Send("READ?").empty());
    // What touches only its own connection answers at once.
    EXPECT_EQ(Query("*IDN?", other), "Z210,P-210,21040517,1.5");
    Send("FOO", other);
    EXPECT_EQ(Errors(other), std::vector<int>{kUndefinedHeader});
    // A measurement waits for the line before it, instead of being refused with -213.
    EXPECT_TRUE(Send("READ?", other).empty());
    EXPECT_EQ(device.requests.size(), 1u);
    Event(Record(1, 1.0));
    Event(Ended(1));
    EXPECT_EQ(replies.lines[session].size(), 1u);
    ASSERT_EQ(device.requests.size(), 2u);
    EXPECT_TRUE(device.requests.back().starts_with("measure 2 records 1")) << device.requests.back();
    Event(Record(2, 2.0));
    Event(Ended(2));
    EXPECT_EQ(replies.lines[other].size(), 4u);
    EXPECT_EQ(Errors(other), std::vector<int>{});
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(InterpreterTest, ADisconnectAbortsOnlyTheMeasurementItsQueryStarted) {
    const SessionId other = interpreter->Open();
    EXPECT_TRUE(Send("READ?", other).empty());
    interpreter->Close(other, "");
    EXPECT_EQ(device.requests.back(), "abort 1");
    EXPECT_EQ(Query("*IDN?"), "Z210,P-210,21040517,1.5");
    Event(Ended(1));
    Send("TRIG:COUN INF;:INIT", session);
    const SessionId third = interpreter->Open();
    interpreter->Close(third, "");
    EXPECT_EQ(device.requests.back(), "measure 2 records 0 channels 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    // The measurement of a connection that left goes on; its failure is only logged.
    interpreter->Close(session, "");
    Event(Ended(2, {kHardwareError, "x"}));
    EXPECT_EQ(replies.log.back(), "прибор: -240,\"Hardware error;x\"");
}

TEST_F(InterpreterTest, AnUnterminatedQueryAtTheEndIsLogged) {
    interpreter->Close(session, "*IDN?");
    EXPECT_EQ(replies.log.back(), "клиент 1: -420,\"Query UNTERMINATED;no line feed\" в \"*IDN?\"");
    const SessionId other = interpreter->Open();
    const size_t logged = replies.log.size();
    interpreter->Close(other, "*RST");
    EXPECT_EQ(replies.log.size(), logged);
}

TEST_F(InterpreterTest, InputErrorsAndTheQueueOverflow) {
    interpreter->Receive(session, {true, {}});
    EXPECT_TRUE(Send("*IDN?\xff").empty());
    EXPECT_EQ(Query("*IDN?"), "Z210,P-210,21040517,1.5");
    EXPECT_EQ(Errors(), (std::vector<int>{kInputBufferOverrun, kSyntaxError}));
    for (int i = 0; i < 25; ++i) Send("FOO");
    EXPECT_EQ(Query("SYST:ERR:COUN?"), "20");
    std::vector<int> expected(19, kUndefinedHeader);
    expected.push_back(kQueueOverflow);
    EXPECT_EQ(Errors(), expected);
}

TEST_F(InterpreterTest, LinesWaitingBehindACommandAreBounded) {
    Send("INIT;*WAI");
    const std::string line(60000, ' ');
    size_t sent = 0;
    for (; sent + line.size() <= kMaxWaitingBytes; sent += line.size()) Send(line);
    Send(line);
    Event(Ended(1));
    EXPECT_EQ(Errors(), std::vector<int>{kInputBufferOverrun});
}

TEST_F(InterpreterTest, StatusRegisters) {
    EXPECT_EQ(Query("*STB?"), "0");
    Send("FOO");
    EXPECT_EQ(Query("*STB?"), "4");
    Send("*ESE 32;*SRE 32");
    EXPECT_EQ(Query("*STB?"), "100");
    EXPECT_EQ(Query("*ESR?"), "32");
    EXPECT_EQ(Query("*STB?"), "4");
    Send("APER 100;*CLS");
    EXPECT_EQ(Query("*STB?;*ESR?"), "0;0");
    Send("SOUR3:VOLT 1");
    Send("DATA:REM? 5");
    Send("*ESE 255");
    EXPECT_EQ(Query("*ESR?"), "48");
}

TEST_F(InterpreterTest, OutputsReachTheGeneratorBeforeTheCommandIsDone) {
    EXPECT_TRUE(Send("SOUR:VOLT 1.5;:OUTP ON").empty());
    EXPECT_EQ(device.requests, std::vector<std::string>{"outputs 1 10"});
    EXPECT_EQ(device.lastSetup.dac[0].constLevel, 1.5);
    EXPECT_TRUE(device.lastSetup.dacEnabled);
    EXPECT_TRUE(Send("OUTP?").empty());
    Event(Done(1));
    EXPECT_EQ(replies.lines[session].back(), "1\n");
    // A change of a channel that is off plays nothing new; of one that plays, it does.
    Send("SOUR2:VOLT 2");
    EXPECT_EQ(device.requests.size(), 1u);
    Send("SOUR1:VOLT 2");
    EXPECT_EQ(device.requests.back(), "outputs 2 10");
    Event(Done(2));
    Send("SOUR:FUNC SIN;:VOLT:AC:TYPE PEAK");
    EXPECT_EQ(device.requests.back(), "outputs 3 10");
    Event(Done(3));
    EXPECT_EQ(device.requests.back(), "outputs 4 10");
    EXPECT_EQ(device.lastSetup.amplitudeType, z210::AmplitudeType::Amplitude);
    Event(Done(4));
    // A failure to start leaves both outputs off: they play in one run.
    Send("OUTP2 ON");
    Event(Done(5, {kHardwareError, "генератор"}));
    EXPECT_EQ(Query("OUTP2?;:OUTP1?"), "0;0");
    EXPECT_EQ(Errors(), std::vector<int>{kHardwareError});
    // A later failure switches the outputs off and tells who switched them on.
    Send("OUTP1 ON");
    Event(Done(6));
    DeviceEvent failed;
    failed.kind = Kind::OutputsFailed;
    failed.error = {kHardwareMissing, "Устройство отключено"};
    Event(failed);
    EXPECT_EQ(Query("OUTP1?"), "0");
    EXPECT_EQ(Errors(), std::vector<int>{kHardwareMissing});
    // Switching the outputs off when the generator has them off already needs nothing.
    Send("OUTP OFF");
    EXPECT_EQ(device.requests.size(), 6u);
}

TEST_F(InterpreterTest, ResetAbortsSwitchesTheOutputsOffAndRestoresTheSetUp) {
    Send("OUTP ON");
    Event(Done(1));
    Send("CONF:VOLT:DC (@2);:INIT");
    EXPECT_TRUE(Send("*RST;:ROUT:SCAN?").empty());
    EXPECT_EQ(device.requests.back(), "abort 2");
    Event(Ended(2));
    EXPECT_EQ(device.requests.back(), "outputs 3 00");
    Event(Done(3));
    EXPECT_EQ(replies.lines[session].back(), "(@1:16)\n");
    EXPECT_EQ(Query("OUTP?;:CONF? (@2)"), "0;\"VOLT:ACDC +1.00000000E+01\"");
}

TEST_F(InterpreterTest, WithoutDacTheOutputsCannotBeSwitchedOn) {
    Restart(false);
    Send("OUTP ON");
    EXPECT_EQ(Errors(), std::vector<int>{kHardwareMissing});
    EXPECT_TRUE(device.requests.empty());
}

TEST_F(InterpreterTest, TheSampleRateIsTheOneTheDeviceReports) {
    EXPECT_EQ(Query("SAMP:RATE?"), "+5.00000000E+05");
    Send("SAMP:RATE 300 kHz");
    EXPECT_TRUE(Send("SAMP:RATE?").empty());
    EXPECT_EQ(device.requests, std::vector<std::string>{"rate 1"});
    EXPECT_DOUBLE_EQ(device.lastSetup.adcRateKhz, 300.0);
    Event(Done(1, {}, 333333.3));
    EXPECT_EQ(replies.lines[session].back(), "+3.33333300E+05\n");
    Send("AVER:COUN 4");
    EXPECT_TRUE(Send("SAMP:RATE?").empty());
    Event(Done(2, {kHardwareError, "x"}));
    EXPECT_EQ(Errors(), std::vector<int>{kHardwareError});
    // A measurement reports the rate as well.
    Send("READ?");
    Event(Ended(3));
    EXPECT_EQ(Query("SAMP:RATE?"), "+5.00000000E+05");
}

TEST_F(InterpreterTest, TheReadingMemoryKeepsTheNewestAndSaysItDroppedSome) {
    Send("TRIG:COUN INF;:INIT");
    const size_t perRecord = 32;  // 16 channels, AC+DC
    for (size_t i = 0; i <= ReadingMemory::kCapacity / perRecord; ++i) Event(Record(1, static_cast<double>(i)));
    EXPECT_EQ(Query("DATA:POIN?"), std::to_string(ReadingMemory::kCapacity));
    Event(Record(1, 0.0));
    EXPECT_EQ(Errors(), std::vector<int>{kExecutionError});
}

}  // namespace
}  // namespace z210test
