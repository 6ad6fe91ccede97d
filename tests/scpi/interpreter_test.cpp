// The interpreter with the device side played by the test: measurements and their records, the
// reading memory, waiting commands, several connections, interrupted queries, disconnects, the
// outputs and the ADC rate, and the status registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

TEST_F(InterpreterTest, AnInitiateMeasuresItsRecordsIntoTheMemoryAndFetchGivesThemAll) {
    Send("CONF:VOLT:DC (@3,1);:TRIG:COUN 2;:INIT");
    ASSERT_EQ(device.requests, std::vector<std::string>{"measure 1 records 2 channels 1,3"});
    EXPECT_TRUE(Send("FETC?").empty());  // waits for the end of a finite measurement
    Event(Record(1, 0.0));
    EXPECT_TRUE(replies.lines[session].empty());
    Event(Record(1, 10.0));
    Event(Ended(1));
    ASSERT_EQ(replies.lines[session].size(), 1u);
    EXPECT_EQ(replies.lines[session][0], Numbers({2.0, 0.0, 12.0, 10.0}) + "\n");
    EXPECT_EQ(Query("DATA:POIN?"), "4");
    EXPECT_EQ(Query("DATA:REM? 3"), Numbers({2.0, 0.0, 12.0}));
    EXPECT_EQ(Query("DATA:POIN?"), "1");
    EXPECT_EQ(Query("FETC?"), Numbers({2.0, 0.0, 12.0, 10.0}));
    EXPECT_EQ(Errors(), std::vector<int>{});
    // A new measurement starts with an empty memory; a set-up change makes the record stale.
    Send("INIT");
    EXPECT_EQ(Query("DATA:POIN?"), "0");
    Event(Ended(2));
    EXPECT_EQ(Query("VOLT:METH SUM;:FETC?"), "");
    EXPECT_EQ(Errors(), std::vector<int>{kDataStale});
}

// The readings of a measurement of three records: tagged as FORMat:READing asks, read and removed
// by R? as blocks, the newest by DATA:LAST?, and their statistics per channel in scan order.
TEST_F(InterpreterTest, StoredReadingsAreTaggedReadInBlocksAndSummed) {
    Send("CONF:VOLT:DC (@3,1);:TRIG:COUN 3;:INIT");
    for (const double base : {0.0, 1.0, 5.0}) Event(Record(1, base));
    Event(Ended(1));
    EXPECT_EQ(Query("FETC?"), Numbers({2.0, 0.0, 3.0, 1.0, 7.0, 5.0}));
    EXPECT_EQ(Query("CALC:AVER:MIN?;MAX?;AVER?"), Numbers({2.0, 0.0}) + ";" + Numbers({7.0, 5.0}) + ";" + Numbers({4.0, 2.0}));
    EXPECT_EQ(Query("CALCULATE:AVERAGE:SDEVIATION?;COUN?"), Numbers({std::sqrt(7.0), std::sqrt(7.0)}) + ";3,3");
    EXPECT_EQ(Query("DATA:LAST?"), Numbers({5.0}));
    EXPECT_EQ(Query("FORM:READ:CHAN ON;:DATA:LAST?;:FORM:READ:TIME ON;:DATA:LAST?;:FORM:READ:CHAN?;TIME?"),
              Numbers({5.0}) + ",1;" + Numbers({5.0}) + ",1,\"1970-01-01T00:00:00.000Z\";1;1");
    Send("FORM:READ:CHAN OFF;TIME OFF");
    const std::string two = Numbers({2.0, 0.0});
    EXPECT_EQ(Query("R? 2"), "#2" + std::to_string(two.size()) + two);
    EXPECT_EQ(Query("DATA:POIN?"), "4");
    const std::string rest = Numbers({3.0, 1.0, 7.0, 5.0});
    EXPECT_EQ(Query("R?"), "#2" + std::to_string(rest.size()) + rest);
    EXPECT_EQ(Query("R?"), "#10");
    // FETCh? keeps what R? took from the memory.
    EXPECT_EQ(Query("FETC?"), Numbers({2.0, 0.0, 3.0, 1.0, 7.0, 5.0}));
    EXPECT_EQ(Errors(), std::vector<int>{});
    // *RST drops the tags and the readings.
    Send("FORM:READ:CHAN ON;*RST");
    EXPECT_EQ(Query("FORM:READ:CHAN?"), "0");
    Send("DATA:LAST?;:CALC:AVER:MIN?");
    EXPECT_EQ(Errors(), (std::vector<int>{kDataStale, kDataStale}));
}

// FORMat:READing:UNCertainty puts each value's u after it, 9.91E37 where the reading gives none; a
// channel without a tone answers no AC value but keeps its DC value and u.
TEST_F(InterpreterTest, ReadingsCarryTheirUncertaintyWhenAsked) {
    Send("CONF:VOLT:ACDC (@2,3);:FORM:READ:UNC ON;:INIT");
    DeviceEvent record = Record(1, 0.0);
    record.record.readings[1].dcU = 0.001;
    record.record.readings[1].acU = 0.002;
    z210::Reading& noTone = record.record.readings[2];
    noTone.status = z210::ReadingStatus::NoSignal;
    noTone.acVolts.reset();
    noTone.dcU = 0.003;
    Event(record);
    Event(Ended(1));
    const z210::Reading& two = record.record.readings[1];
    EXPECT_EQ(Query("FETC?"), Numbers({*two.acVolts, 0.002, *two.dcVolts, 0.001, kNotANumberValue, kNotANumberValue,
                                       *noTone.dcVolts, 0.003}));
    EXPECT_EQ(Query("FORM:READ:UNC?"), "1");
    EXPECT_EQ(Query("FORM:READ:UNC OFF;:FETC?"), Numbers({*two.acVolts, *two.dcVolts, kNotANumberValue, *noTone.dcVolts}));
    EXPECT_EQ(Errors(), std::vector<int>{});
}

// MEASure's default nodes ([:SCALar], [:DC]) and its scan list when no list is given.
TEST_F(InterpreterTest, MeasureTakesItsDefaultNodesAndTheScanList) {
    struct Row {
        const char* line;
        const char* request;
        std::initializer_list<double> values;
    };
    const Row rows[] = {
        {"MEAS:VOLT? (@3)", " records 1 channels 3", {2.0}},
        {"MEASURE:SCALAR:VOLTAGE:DC? 1,(@4,2)", " records 1 channels 2,4", {3.0, 1.0}},
        {"ROUT:SCAN (@5);:MEAS:VOLT:DC?", " records 1 channels 5", {4.0}},
        {"ROUT:SCAN (@6,1);:MEAS:SCAL:VOLT:AC? 2", " records 1 channels 1,6", {0.55, 0.5}},
    };
    uint64_t job = 0;
    for (const Row& row : rows) {
        EXPECT_TRUE(Send(row.line).empty()) << row.line;
        EXPECT_EQ(device.requests.back(), "measure " + std::to_string(++job) + row.request) << row.line;
        Event(Record(job, 0.0));
        Event(Ended(job));
        EXPECT_EQ(replies.lines[session].back(), Numbers(row.values) + "\n") << row.line;
    }
    EXPECT_EQ(Errors(), std::vector<int>{});
}

TEST_F(InterpreterTest, ReadingsFollowTheScanOrderAndTheFunctions) {
    Send("CONF:VOLT:ACDC (@2);:CONF:VOLT:DC (@5);:CONF:FREQ (@7);:CONF:VOLT:AC (@9);:ROUT:SCAN (@5,2,7,9,2)");
    EXPECT_TRUE(Send("READ?").empty());
    DeviceEvent record = Record(1, 0.0);
    record.record.readings[4].status = z210::ReadingStatus::OverRange;
    record.record.readings[6].status = z210::ReadingStatus::NoSignal;  // no tone: no frequency
    record.record.readings[6].frequencyHz.reset();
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
    Event(Ended(1, {kHardwareError, "measurement: Z210_Recv failed (-14)",
                    "измерение: Не могу получить данные с модуля! - Z210_Recv: x (-14)"}));
    EXPECT_TRUE(replies.lines[session].empty());
    // The queue has the English words; the log has the server's own message too.
    EXPECT_EQ(Query("SYST:ERR?"), "-240,\"Hardware error;measurement: Z210_Recv failed (-14)\"");
    EXPECT_NE(replies.log.back().find("(измерение: Не могу получить данные с модуля! - Z210_Recv: x (-14))"), std::string::npos)
        << replies.log.back();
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
    // The multimeter's AC type is not the generator's amplitude unit: the generator plays on.
    EXPECT_EQ(device.requests.size(), 3u);
    // A failure to start leaves both outputs off: they play in one run.
    Send("OUTP2 ON");
    Event(Done(4, {kHardwareError, "генератор"}));
    EXPECT_EQ(Query("OUTP2?;:OUTP1?"), "0;0");
    EXPECT_EQ(Errors(), std::vector<int>{kHardwareError});
    // A later failure switches the outputs off and tells who switched them on.
    Send("OUTP1 ON");
    Event(Done(5));
    DeviceEvent failed;
    failed.kind = Kind::OutputsFailed;
    failed.error = {kHardwareMissing, "Устройство отключено"};
    Event(failed);
    EXPECT_EQ(Query("OUTP1?"), "0");
    EXPECT_EQ(Errors(), std::vector<int>{kHardwareMissing});
    // Switching the outputs off when the generator has them off already needs nothing.
    Send("OUTP OFF");
    EXPECT_EQ(device.requests.size(), 5u);
}

// Each command's failure is in the queue before the next command of its line runs: an output
// that fails to start is reported where it was switched on, and is off.
TEST_F(InterpreterTest, AFailureOfTheOutputsIsReportedBeforeTheLineGoesOn) {
    const Error failure{kHardwareError, "generator: Z210_Send failed (-14)", "генератор: Не могу передать данные в модуль!"};
    EXPECT_TRUE(Send("SOUR1:VOLT 1.5;:OUTP1 ON;*OPC?;:SYST:ERR?;:OUTP1?").empty());
    Event(Done(1, failure));
    EXPECT_EQ(replies.lines[session].back(), "1;-240,\"Hardware error;generator: Z210_Send failed (-14)\";0\n");
    // A measurement whose generator failed: its error, and the outputs are off.
    Send("OUTP1 ON");
    Event(Done(2));
    EXPECT_TRUE(Send("MEAS:VOLT:DC? (@1);:SYST:ERR?;:OUTP1?").empty());
    DeviceEvent ended = Ended(3, failure);
    ended.outputsOff = true;
    Event(ended);
    EXPECT_EQ(replies.lines[session].back(), "-240,\"Hardware error;generator: Z210_Send failed (-14)\";0\n");
    // Switching them on again asks the generator again.
    Send("OUTP1 ON");
    EXPECT_EQ(device.requests.back(), "outputs 4 10");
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
    EXPECT_EQ(replies.lines[session].back(), "(@1:32)\n");
    EXPECT_EQ(Query("OUTP?;:CONF? (@2)"), "0;\"VOLT:DC +1.00000000E+01\"");
}

// *RST: 32 single-ended DC inputs in the 10 V range with a sub-second record, the generator at
// 0 V DC with its outputs off; and each DEFault is what *RST sets.
TEST_F(InterpreterTest, TheResetStateMeasuresEveryInputAndTheDefaultsAgreeWithIt) {
    // The response of a line, the device side answering a rate request with the frame of 32 inputs
    // at 500 kHz.
    const auto run = [this](const std::string& line) {
        const size_t before = replies.lines[session].size();
        size_t asked = device.requests.size();
        interpreter->Receive(session, {false, line});
        while (device.requests.size() > asked) {
            const std::string request = device.requests[asked++];
            if (!request.starts_with("rate ")) continue;
            DeviceEvent done = Done(std::stoull(request.substr(5)), {}, 500000);
            done.frameFreq = 500000.0 / 32;
            done.frameChannels = 32;
            Event(done);
        }
        std::string got = replies.lines[session].size() > before ? replies.lines[session].back() : "\n";
        got.pop_back();
        return got;
    };
    run("VOLT:MODE DIFF;:CONF:VOLT:ACDC 2,(@3);:SOUR1:FUNC SIN;VOLT 1;FREQ 2 kHz;VOLT:OFFS 0.5;:TRIG:COUN 4;*RST");
    // The record of 0.1 s holds 1562 frames of 32 inputs at 15625 frames/s: APERture? says so.
    EXPECT_EQ(run("VOLT:MODE?;:ROUT:SCAN?;:CONF? (@1,3,32);:APER?;:AVER:COUN?;:VOLT:METH?;:VOLT:AC:TYPE?;:TRIG:COUN?"),
              "SING;(@1:32);\"VOLT:DC +1.00000000E+01\",\"VOLT:DC +1.00000000E+01\",\"VOLT:DC +1.00000000E+01\";"
              "+9.99680000E-02;1;SUM;RMS;1");
    EXPECT_EQ(Query("SOUR1:FUNC?;VOLT?;:SOUR1:VOLT:OFFS?;:SOUR1:FREQ?;:OUTP1?;:SOUR2:FUNC?;VOLT?"),
              "DC;+0.00000000E+00;+0.00000000E+00;+1.00000000E+03;0;DC;+0.00000000E+00");
    struct Row {
        const char* setting;  // header of the set and the query
        const char* other;    // a value that is not the default
        const char* def;      // what the query of DEF answers
    };
    const Row rows[] = {{"APER", "0.5", "+1.00000000E-01"},  // the time asked for, not the record's
                        {"AVER:COUN", "4", "1"},
                        {"SOUR1:VOLT", "2", "+0.00000000E+00"},
                        {"SOUR1:FREQ", "2 kHz", "+1.00000000E+03"},
                        {"SOUR1:VOLT:OFFS", "1", "+0.00000000E+00"},
                        {"TRIG:COUN", "5", "1"},
                        {"SOUR2:VOLT", "-1", "+0.00000000E+00"}};
    for (const Row& row : rows) {
        const std::string setting = row.setting;
        run("*RST");
        const std::string reset = run(setting + "?");
        run(setting + " " + row.other);
        EXPECT_NE(run(setting + "?"), reset) << setting;
        EXPECT_EQ(run(setting + " DEF;" + setting.substr(setting.rfind(':') + 1) + "?"), reset) << setting;
        EXPECT_EQ(run(setting + "? DEF"), row.def) << setting;
    }
    EXPECT_EQ(Errors(), std::vector<int>{});
    // The measurement *RST leads to: all 32 inputs, one value each.
    run("*RST");
    EXPECT_TRUE(Send("MEAS:VOLT:DC? (@1:32)").empty());
    std::string all;
    for (int k = 1; k <= 32; ++k) all += (all.empty() ? "" : ",") + std::to_string(k);
    const std::string measure = device.requests.back();
    ASSERT_TRUE(measure.starts_with("measure ")) << measure;
    EXPECT_TRUE(measure.ends_with(" records 1 channels " + all)) << measure;
    const uint64_t job = std::stoull(measure.substr(8));
    EXPECT_EQ(device.lastSetup.connectionMode, 0);
    EXPECT_LT(device.lastSetup.acquisitionTime, 1.0);
    for (size_t k = 0; k < 32; ++k) {
        EXPECT_EQ(device.lastSetup.types[k], z210::kParameterDc) << k;
        EXPECT_EQ(device.lastSetup.ranges[k], 0) << k;
    }
    Event(Record(job, 1.0));
    Event(Ended(job));
    EXPECT_EQ(std::count(replies.lines[session].back().begin(), replies.lines[session].back().end(), ','), 31);
    EXPECT_EQ(Errors(), std::vector<int>{});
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
