// The command tree on a fresh instrument (the set-up of a fresh Z210_Metr.ini, no measurement):
// one row per header and form, what it answers and which errors it queues, with the tree rule of
// paths, short and long forms, optional and numbered nodes, and every error the commands give.
#include <gtest/gtest.h>

#include <set>

#include "interpreter_fixture.h"

namespace z210test {
namespace {

// A row holds one message line, the joined answer expected, and every error code expected in the
// queue, in order.
struct TreeRow {
    const char* line;
    const char* response;  // "" for none
    std::vector<int> errors;
};

// gtest finds this overload by argument lookup and names a failing row by its line rather than by
// the raw bytes of the struct.
void PrintTo(const TreeRow& row, std::ostream* out) { *out << '"' << row.line << '"'; }

const TreeRow kRows[] = {
    // Common commands and SYSTem.
    {"*IDN?", "Z210,P-210,21040517,1.5", {}},
    {"*idn?", "Z210,P-210,21040517,1.5", {}},
    {"*TST?", "0", {}},
    {"*ESE 36;*ESE?", "36", {}},
    {"*ESE #H24;*ESE?", "36", {}},
    {"*SRE 255;*SRE?", "191", {}},
    {"*ESR?", "0", {}},
    {"*STB?", "0", {}},
    {"*OPC;*ESR?", "1", {}},
    {"*OPC?", "1", {}},
    {"*WAI;*CLS;*RST", "", {}},
    {"SYST:ERR?", "0,\"No error\"", {}},
    {"SYSTEM:ERROR:NEXT?", "0,\"No error\"", {}},
    {":SYST:ERR:COUN?", "0", {}},
    {"SYST:VERS?", "1999.0", {}},
    {"*IDN?;*TST?", "Z210,P-210,21040517,1.5;0", {}},
    // Measurement set-up, with the tree rule.
    {"ROUT:SCAN?", "(@1:16)", {}},
    {"ROUT:SCAN (@3,1,5:8);:ROUT:SCAN?", "(@3,1,5:8)", {}},
    {"ROUT:SCAN (@3,1,5:8);ROUT:SCAN?", "", {kUndefinedHeader}},
    {"ROUTE:SCAN (@1:3);SCAN?", "(@1:3)", {}},
    {"ROUT:SCAN (@4:2);SCAN?", "(@4,3,2)", {}},
    {"ROUT:SCAN (@);SCAN?", "(@)", {}},
    {"CONF? (@1)", "\"VOLT:ACDC +1.00000000E+01\"", {}},
    {"CONF:VOLT:DC (@2,3);:CONF? (@2,3)", "\"VOLT:DC +1.00000000E+01\",\"VOLT:DC +1.00000000E+01\"", {}},
    {"CONF:VOLT:AC 2,(@4);:CONF?", "\"VOLT:AC +2.00000000E+00\"", {}},
    {"CONF:VOLT:ACDC 300 mV,(@5);:ROUT:SCAN?;:VOLT:RANG? (@5)", "(@5);+5.00000000E-01", {}},
    {"CONF:VOLT:DC MIN,(@6);:VOLT:RANG? (@6)", "+2.00000000E-01", {}},
    {"CONF:VOLT:DC MAX,(@6);:VOLT:RANG? (@6)", "+1.00000000E+01", {}},
    {"CONF:VOLT:DC -0.9,(@6);:VOLT:RANG? (@6)", "+1.00000000E+00", {}},
    {"CONF:FREQ (@4);:CONF?;:VOLT:METH?", "\"FREQ +1.00000000E+01\";FFT", {}},
    // The default nodes, range and resolution, and the scan list when no list is given.
    {"CONF:VOLT 2,(@4);:CONF?", "\"VOLT:DC +2.00000000E+00\"", {}},
    {"CONF:SCAL:VOLT:DC 10,0.001,(@3);:CONF?", "\"VOLT:DC +1.00000000E+01\"", {}},
    {"CONF:VOLT:AC 1,MIN,(@3);:CONF?", "\"VOLT:AC +1.00000000E+00\"", {}},
    {"CONF:FREQ DEF,1 Hz,(@3);:CONF?", "\"FREQ +1.00000000E+01\"", {}},
    {"ROUT:SCAN (@2,5);:CONF:VOLT:AC 5;:CONF?", "\"VOLT:AC +5.00000000E+00\",\"VOLT:AC +5.00000000E+00\"", {}},
    {"ROUT:SCAN (@7,8);:CONF:VOLT:DC;:CONF?", "\"VOLT:DC +1.00000000E+01\",\"VOLT:DC +1.00000000E+01\"", {}},
    {"CONF:VOLT:DC 10,0.001 Hz,(@3)", "", {kInvalidSuffix}},
    {"CONF:VOLT:DC 10,20,(@3)", "", {kDataOutOfRange}},
    {"VOLT:RANG 0.3,(@1,2);RANG? (@1,2)", "+5.00000000E-01,+5.00000000E-01", {}},
    {"SENS:VOLT:RANG 150 mV,(@3);RANG? (@3)", "+2.00000000E-01", {}},
    {"VOLT:RANG DEF,(@3);RANG? (@3)", "+1.00000000E+01", {}},
    {"VOLT:MODE?", "DIFF", {}},
    {"VOLT:MODE SING;MODE?", "SING", {}},
    {"SENSE:VOLTAGE:MODE SINGLE;:ROUT:SCAN (@17,32);:VOLT:MODE?", "SING", {}},
    {"SAMP:RATE?", "+5.00000000E+05", {}},
    {"SAMP:RATE? MAX", "+2.00000000E+06", {}},
    {"SAMP:RATE? MIN", "+1.00000000E+03", {}},
    {"AVER:COUN?", "1", {}},
    {"AVER:COUN 8;COUN?", "8", {}},
    {"SENS:AVER:COUN MAX;COUN?", "128", {}},
    // The record the set-up makes: 16 inputs at 31250 frames/s; the spectrum method's samples are
    // a power of two, the sum method's the whole frames of the time.
    {"APER?", "+1.04857600E+00", {}},
    {"APER 250 ms;APER?", "+2.62144000E-01", {}},
    {"VOLT:METH SUM;:APER 250 ms;APER?", "+2.49984000E-01", {}},
    {"VOLT:METH SUM;:APER 0.1;APER?", "+1.00000000E-01", {}},
    {"APER? MIN", "+1.00000000E-03", {}},
    {"VOLT:METH?", "FFT", {}},
    {"VOLT:METH SUM;METH?", "SUM", {}},
    {"VOLT:AC:TYPE?", "RMS", {}},
    {"VOLT:AC:TYPE PEAK;TYPE?", "PEAK", {}},
    {"TRIG:COUN?", "1", {}},
    {"TRIG:COUN 5;COUN?", "5", {}},
    {"TRIGGER:COUNT INF;COUN?", "+9.90000000E+37", {}},
    {"TRIG:COUN? MAX", "1000000000", {}},
    {"DATA:POIN?", "0", {}},
    {"ABOR", "", {}},
    // Triggers and autorange.
    {"TRIG:SOUR?;:SAMP:COUN?;:TRIG:TIM?", "IMM;1;+1.00000000E+00", {}},
    {"TRIG:SOUR BUS;SOUR?", "BUS", {}},
    {"TRIGGER:SEQUENCE:SOURCE TIMER;:TRIG:SOUR?", "TIM", {}},
    {"TRIG:SEQ:TIM 250 ms;:TRIG:TIM?", "+2.50000000E-01", {}},
    {"TRIG:TIM? MIN;TIM? MAX", "+1.00000000E-03;+3.60000000E+03", {}},
    {"SENS:SAMP:COUN 4;COUN?", "4", {}},
    {"SAMP:COUN? MAX", "100000", {}},
    {"VOLT:RANG AUTO,(@1);RANG:AUTO? (@1,2)", "1,0", {}},
    {"VOLT:RANG:AUTO ONCE,(@2);AUTO? (@2)", "1", {}},
    {"VOLT:RANG:AUTO ON,(@2);AUTO OFF,(@2);AUTO? (@2)", "0", {}},
    {"CONF:VOLT:DC AUTO,(@3);:VOLT:RANG:AUTO? (@3);:CONF? (@3)", "1;\"VOLT:DC +1.00000000E+01\"", {}},
    {"VOLT:RANG AUTO,(@1);:VOLT:RANG 1,(@1);:VOLT:RANG:AUTO? (@1);:VOLT:RANG? (@1)", "0;+1.00000000E+00", {}},
    {"CONF:VOLT:DC AUTO,0.001,(@3);:CONF:VOLT:DC 5,(@3);:VOLT:RANG:AUTO? (@3)", "0", {}},
    // STATus.
    {"STAT:QUES?;:STAT:QUES:COND?;:STAT:OPER?;:STAT:OPER:COND?", "0;0;0;0", {}},
    {"STAT:QUES:ENAB 5;ENAB?", "5", {}},
    {"STATUS:OPERATION:ENABLE 272;:STAT:OPER:ENAB?", "272", {}},
    {"*RST;:STAT:PRES;*CLS", "", {}},
    // Source and output.
    {"SOUR:FUNC?", "DC", {}},
    {"SOUR1:FUNC SIN;FUNC?", "SIN", {}},
    {"SOUR2:FUNC:SHAP SINUSOID;:SOUR2:FUNC?", "SIN", {}},
    {"SOUR2:VOLT 1.5;VOLT?", "+1.50000000E+00", {}},
    {"SOUR:VOLT:LEV:IMM:AMPL -2.25 V;:SOUR:VOLT?", "-2.25000000E+00", {}},
    {"SOUR:VOLT 1.23456;VOLT?", "+1.23500000E+00", {}},
    {"SOUR:VOLT:OFFS -0.25;OFFS?", "-2.50000000E-01", {}},
    {"SOUR2:FREQ 2.5 kHz;FREQ?", "+2.50000000E+03", {}},
    {"SOUR:FREQ:CW 0.4 MHz;CW?", "+4.00000000E+05", {}},
    {"SOUR:FUNC SIN;FREQ 1 kHz;VOLT MAX;VOLT?", "+3.53600000E+00", {}},
    {"SOUR:FUNC SIN;FREQ 0;VOLT MAX;VOLT?", "+5.00000000E+00", {}},
    {"SOUR2:RATE?", "+1.00000000E+06", {}},
    // A sine amplitude in its own unit: RMS after a fresh set-up; the unit changes how it is
    // written, not what plays.
    {"SOUR:VOLT:UNIT?;:SOUR2:VOLT:UNIT?", "VRMS;VRMS", {}},
    {"SOUR:FUNC SIN;VOLT 1;VOLT:UNIT VPP;:SOUR:VOLT?;VOLT:UNIT?", "+2.82842712E+00;VPP", {}},
    {"SOUR2:VOLT:UNIT VPK;:SOUR2:FUNC SIN;VOLT 2;VOLT:UNIT VRMS;:SOUR2:VOLT?", "+1.41421356E+00", {}},
    {"SOUR:VOLT:UNIT VPP;:SOUR:FUNC SIN;FREQ 1 kHz;VOLT MAX;VOLT?", "+1.00000000E+01", {}},
    {"SOUR:VOLT:UNIT VPK;:SOUR:FUNC SIN;FREQ 1 kHz;VOLT? MAX", "+5.00000000E+00", {}},
    {"SOUR:FUNC SIN;VOLT 1;:VOLT:AC:TYPE PEAK;:SOUR:VOLT?", "+1.00000000E+00", {}},
    {"OUTP?;OUTP2:STAT?", "0;0", {}},
    {"OUTP:STAT OFF", "", {}},
    // Command errors: the rest of the line is dropped.
    {"FOO?", "", {kUndefinedHeader}},
    {"*IDN?;FOO;*TST?", "Z210,P-210,21040517,1.5", {kUndefinedHeader}},
    {"FETC", "", {kUndefinedHeader}},
    {"*RST?", "", {kUndefinedHeader}},
    {"CONF:VOLT:DC (@1);VOLT:METH?", "", {kUndefinedHeader}},
    {"VOLT:RANG", "", {kMissingParameter}},
    {"VOLT:RANG?", "", {kMissingParameter}},
    {"SOUR3:VOLT 1", "", {kHeaderSuffixOutOfRange}},
    {"OUTP0 ON", "", {kHeaderSuffixOutOfRange}},
    {"CONF2:VOLT:DC (@1)", "", {kHeaderSuffixOutOfRange}},
    {"*IDN? 1", "", {kParameterNotAllowed}},
    {"ROUT:SCAN (@1),(@2)", "", {kParameterNotAllowed}},
    {"CONF:VOLT:DC 1,2,3,(@1)", "", {kParameterNotAllowed}},
    {"VOLT:MODE", "", {kMissingParameter}},

    {"DATA:REM?", "", {kMissingParameter}},
    {"VOLT:MODE 'DIFF'", "", {kDataTypeError}},
    {"ROUT:SCAN 1", "", {kDataTypeError}},
    {"CONF:VOLT:DC (@1),(@2)", "", {kDataTypeError}},
    {"CONF:VOLT:DC 10,'x',(@1)", "", {kDataTypeError}},
    {"APER (@1)", "", {kDataTypeError}},
    {"APER 1 V", "", {kInvalidSuffix}},
    {"SOUR:FREQ 1 V", "", {kInvalidSuffix}},
    {"OUTP 1 V", "", {kSuffixNotAllowed}},
    {"*ESE 10V", "", {kSuffixNotAllowed}},
    {"ABCDEFGHIJKLM", "", {kProgramMnemonicTooLong}},
    {"*IDN?;SOURCEFUNCTION1:VOLT 1", "Z210,P-210,21040517,1.5", {kProgramMnemonicTooLong}},
    {"VOLT:MODE ABCDEFGHIJKLM", "", {kCharacterDataTooLong}},
    {"*IDN? #11x", "", {kParameterNotAllowed}},
    {"*IDN? #12\r\n", "", {kParameterNotAllowed}},
    {"APER #15hello", "", {kDataTypeError}},
    {"VOLT::MODE DIFF", "", {kSyntaxError}},
    {"*IDN?;VOLT:MODE DIFF,", "Z210,P-210,21040517,1.5", {kSyntaxError}},
    // Execution errors: the line goes on.
    {"APER 1E999", "", {kDataOutOfRange}},
    {"*ESE 1E400", "", {kDataOutOfRange}},
    {"*ESE 255.4;*ESE?", "255", {}},
    {"*ESE 1 E 1;*ESE?", "10", {}},
    {"*ESE 255.5", "", {kDataOutOfRange}},
    {"TRIG:COUN 2.5;COUN?", "3", {}},
    {"ROUT:SCAN (@99999999999999999999)", "", {kDataOutOfRange}},
    {"APER 100;APER?", "+1.04857600E+00", {kDataOutOfRange}},
    {"APER 1 ms;APER?", "+1.04857600E+00", {kSettingsConflict}},
    {"APER 2.1;APER?", "+4.19430400E+00", {}},
    {"*ESE 256", "", {kDataOutOfRange}},
    {"ROUT:SCAN (@33)", "", {kDataOutOfRange}},
    {"ROUT:SCAN (@0:2)", "", {kDataOutOfRange}},
    {"CONF:VOLT:DC 11,(@1)", "", {kDataOutOfRange}},
    {"SAMP:RATE 3 MHz", "", {kDataOutOfRange}},
    {"AVER:COUN 0", "", {kDataOutOfRange}},
    {"TRIG:COUN 0", "", {kDataOutOfRange}},
    {"DATA:REM? 1", "", {kDataOutOfRange}},
    {"SOUR:VOLT 6", "", {kDataOutOfRange}},
    {"SOUR:VOLT:OFFS -5.1", "", {kDataOutOfRange}},
    {"SOUR:FREQ 500 kHz", "", {kDataOutOfRange}},
    {"SOUR:FREQ 0.5", "", {kDataOutOfRange}},
    {"SOUR:FUNC SIN;FREQ 1 kHz;VOLT 4", "", {kDataOutOfRange}},
    {"SOUR:FUNC SIN;FREQ 1 kHz;VOLT -1", "", {kDataOutOfRange}},
    {"SOUR:FUNC SIN;FREQ 0;VOLT 4;FREQ 1 kHz;FREQ?", "+0.00000000E+00", {kDataOutOfRange}},
    {"VOLT:MODE UP", "", {kIllegalParameterValue}},
    {"OUTP MAYBE", "", {kIllegalParameterValue}},
    {"SOUR:FUNC SQU", "", {kIllegalParameterValue}},
    {"TRIG:COUN NINF", "", {kIllegalParameterValue}},
    {"TRIG:SOUR EXT", "", {kIllegalParameterValue}},
    {"SOUR:VOLT:UNIT DBM", "", {kIllegalParameterValue}},
    {"VOLT:RANG:AUTO MAYBE,(@1)", "", {kIllegalParameterValue}},
    {"SAMP:COUN 0", "", {kDataOutOfRange}},
    {"TRIG:TIM 0", "", {kDataOutOfRange}},
    {"STAT:OPER:ENAB 65536", "", {kDataOutOfRange}},
    {"SOUR:VOLT:UNIT VPP;:SOUR:FUNC SIN;FREQ 1 kHz;VOLT 10.1", "", {kDataOutOfRange}},
    {"*TRG", "", {kTriggerIgnored}},
    {"TRIG:SOUR BUS;:READ?", "", {kTriggerDeadlock}},
    {"ROUT:SCAN (@17)", "", {kSettingsConflict}},
    {"VOLT:MODE SING;:ROUT:SCAN (@20);:VOLT:MODE DIFF;MODE?", "SING", {kSettingsConflict}},
    {"CONF:FREQ (@3);:VOLT:METH SUM;METH?", "FFT", {kSettingsConflict}},
    {"ROUT:SCAN (@);:INIT", "", {kSettingsConflict}},
    {"ROUT:SCAN (@);:READ?", "", {kSettingsConflict}},
    {"MEAS:VOLT:DC? (@)", "", {kSettingsConflict}},
    {"FETC?", "", {kDataStale}},
    {"APER 20;FOO;APER 3;APER?", "", {kDataOutOfRange, kUndefinedHeader}},
};

// gtest builds a new InterpreterTest for every row, so no row starts from another row's settings.
class CommandTreeRows : public InterpreterTest, public ::testing::WithParamInterface<TreeRow> {};

TEST_P(CommandTreeRows, AnswerAndErrors) {
    const TreeRow& row = GetParam();
    // The answers of a line's queries come joined by ';'. An integer parameter is rounded to the
    // nearest value, halves up, before its range check: *ESE 255.4 is 255, 255.5 becomes 256 and
    // is out of range, TRIG:COUN 2.5 gives 3, and "1 E 1" reads as 10.
    EXPECT_EQ(Query(row.line), row.response);
    // The errors are compared as one ordered list. So the last row needs APER 20's out-of-range
    // error (above 8.388608 s) before FOO's -113, and after FOO nothing runs, not even APER?.
    EXPECT_EQ(Errors(), row.errors);
}

// This makes one test per row, numbered by its place in kRows.
INSTANTIATE_TEST_SUITE_P(Tree, CommandTreeRows, ::testing::ValuesIn(kRows));

// An error names what was wrong as it was written, in 7-bit ASCII.
TEST_F(InterpreterTest, ErrorTextsNameWhatWasWritten) {
    struct Row {
        const char* line;
        const char* error;
    };
    // The detail after ';' repeats the text as sent, "0040" included. APER 1 ms names the span the
    // record allows: 64 to 262144 frames at 31250 frames/s, which is 0.002048 s to 8.388608 s,
    // written as 8.38861.
    const Row rows[] = {
        {"ROUT:SCAN (@99999999999999999999)", "-222,\"Data out of range;channel 99999999999999999999\""},
        {"ROUT:SCAN (@1:0040)", "-222,\"Data out of range;channel 0040\""},
        {"*ESE 10V", "-138,\"Suffix not allowed;V\""},
        {"VOLT:MODE ABCDEFGHIJKLM", "-144,\"Character data too long\""},
        {"APER 1 ms", "-221,\"Settings conflict;APERture 0.001 s: records of 16 channels at 31250 frames/s take 0.002048 s to "
                      "8.38861 s\""},
    };
    for (const Row& row : rows) {
        // Each line queues one error, and SYST:ERR? takes the oldest off, so the queue is empty
        // again for the next line.
        Send(row.line);
        EXPECT_EQ(Query("SYST:ERR?"), row.error) << row.line;
    }
}

// Every header of the tree answers in each form it has; a form it lacks is -113.
TEST_F(InterpreterTest, EveryHeaderOfTheTreeIsReachedInItsForms) {
    // Each entry's pattern becomes one full header: dropping the brackets writes optional nodes
    // out, and dropping '#' leaves numbered nodes without a number.
    for (const TreeEntry& entry : CommandTree()) {
        std::string header;
        for (const char c : entry.pattern)
            if (c != '[' && c != ']' && c != '#') header += c;
        // Both forms are tried; a form the entry lacks must end in -113 rather than reach some
        // other entry.
        for (const bool query : {false, true}) {
            const bool offered = query ? entry.query : entry.set;
            // An empty path resolves the header from the root.
            std::vector<Mnemonic> path;
            // The header alone, with or without '?', must parse as a single program unit.
            ProgramMessage message = ParseProgramMessage(header + (query ? "?" : ""));
            ASSERT_EQ(message.units.size(), 1u) << header;
            const std::variant<ResolvedHeader, Error> resolved = ResolveHeader(message.units[0], path);
            if (offered) {
                ASSERT_TRUE(std::holds_alternative<ResolvedHeader>(resolved)) << header << (query ? "?" : "");
                // The entries are compared by address, so the header must find this very entry,
                // not another whose pattern reads the same.
                EXPECT_EQ(std::get<ResolvedHeader>(resolved).entry, &entry) << header;
            } else {
                ASSERT_TRUE(std::holds_alternative<Error>(resolved)) << header << (query ? "?" : "");
                EXPECT_EQ(std::get<Error>(resolved).code, kUndefinedHeader) << header;
            }
        }
    }
}

// Every row can run: it has a form, a handler for it, and an identity no other row has.
TEST(CommandTreeTable, EveryRowHasAFormAHandlerAndItsOwnId) {
    // A duplicate id makes insert return false, and the failure names the second entry that
    // carries it.
    std::set<CommandId> ids;
    for (const TreeEntry& entry : CommandTree()) {
        EXPECT_TRUE(entry.set || entry.query) << entry.pattern;
        EXPECT_NE(entry.handler, nullptr) << entry.pattern;
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.pattern;
    }
}

TEST_F(InterpreterTest, ThePathOfTheTreeRule) {
    struct Row {
        std::vector<std::string> units;  // one message, in order
        std::vector<CommandId> ids;      // -113 stops the row: fewer ids
        // This is the numeric suffix of the last header that resolved; a header without one gives
        // 1, so SOUR gives 1 and SOUR2 gives 2.
        uint32_t lastNumber;
    };
    using enum CommandId;
    // After SENS:VOLT:RANG, a bare MODE resolves under VOLT. *IDN? leaves the path alone, so FUNC
    // DC still belongs to SOUR2, and a leading colon returns to the root. VOLT:METH after
    // CONF:VOLT:DC is looked for under CONF and fails. FETC? resolves even though FETC alone is
    // -113 in kRows.
    const Row rows[] = {
        {{"SENS:VOLT:RANG 1,(@1)", "MODE DIFF", "METH FFT"}, {VoltageRange, VoltageMode, VoltageMethod}, 1},
        {{"VOLT:AC:TYPE RMS", "TYPE RMS"}, {AcType, AcType}, 1},
        {{"SOUR2:VOLT 1", "FREQ 1", "*IDN?", "FUNC DC"}, {SourceVoltage, SourceFrequency, Identify, SourceFunction}, 2},
        {{"SOUR2:VOLT:OFFS 1", "OFFS 1", ":SOUR:VOLT 1"}, {SourceOffset, SourceOffset, SourceVoltage}, 1},
        {{"OUTP1 ON", "OUTP2 OFF"}, {OutputState, OutputState}, 2},
        {{"CONF:VOLT:DC (@1)", "VOLT:METH SUM"}, {ConfigureDc}, 1},
        {{"INIT", "FETC?"}, {Initiate, Fetch}, 1},
    };
    for (const Row& row : rows) {
        // path lives for one row and carries from unit to unit, as it does between the units of
        // one message.
        std::vector<Mnemonic> path;
        std::vector<CommandId> ids;
        uint32_t number = 0;
        for (const std::string& text : row.units) {
            const ProgramMessage message = ParseProgramMessage(text);
            const std::variant<ResolvedHeader, Error> resolved = ResolveHeader(message.units.at(0), path);
            // The first -113 stops the row, so its later units are never resolved and ids stays
            // short.
            if (std::holds_alternative<Error>(resolved)) break;
            ids.push_back(std::get<ResolvedHeader>(resolved).entry->id);
            // Only the last resolved unit's number is kept for the check.
            number = std::get<ResolvedHeader>(resolved).number;
        }
        EXPECT_EQ(ids, row.ids) << row.units[0];
        EXPECT_EQ(number, row.lastNumber) << row.units[0];
    }
}

}  // namespace
}  // namespace z210test
