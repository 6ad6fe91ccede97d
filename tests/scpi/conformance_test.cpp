// Conformance cases written from IEEE 488.2 (program message syntax, data forms, common commands,
// status reporting) and SCPI-99 (the tree, short and long forms, numeric and boolean parameters,
// the error queue, channel lists, STATus), in the kinds an SCPI parser's own test suite takes:
// each line on a fresh instrument, its response and the errors it queues. A case this server
// answers otherwise on purpose is an expected failure with the reason beside it: it must still
// fail, so the list stays true. The test prints the counts.
#include <gtest/gtest.h>

#include <iostream>

#include "interpreter_fixture.h"

namespace z210test {
namespace {

// One conformance case: a single line sent to a freshly restarted instrument, the one response
// line it must give, and the error codes that must be left queued afterwards.
struct Case {
    const char* source;    // where the rule comes from
    // The whole program message, sent in a single Send; it may hold several units separated by
    // ';'. Their answers are expected joined in one response line, as in "0;0;0" for three *TST?
    // units.
    const char* line;
    // Compared only with the first line Send returns; "" also matches when nothing comes back at
    // all.
    const char* response;  // "" for none
    // Compared with Errors() as a whole vector, so count and order both matter. APER 100;APER 200
    // expects two kDataOutOfRange entries. The list holds what is still queued after the line, so
    // a case whose own line reads the queue, such as SYST:ERR:ALL?, expects {} even though earlier
    // units failed.
    std::vector<int> errors;
    // When set, the case must not pass. A case that starts passing fails the test, so the reason
    // cannot go stale. These cases never add to the passed count.
    const char* expectedFailure = nullptr;  // why the server answers otherwise, or null
};

// The identity string of the test instrument. Combined expectations such as
// "Z210,P-210,21040517,1.5;0" repeat it literally, so a change here must be made there too.
constexpr const char* kIdn = "Z210,P-210,21040517,1.5";

// The cases are independent of one another, because the loop restarts the instrument before each.
// Rows that mix a refused unit with queries expect answers only from the units before the refusal.
// For example, "*IDN?;ABCDEFGHIJKLMNOP?;*TST?" expects kIdn alone, and "FOO;*ESR?;*ESR?" expects
// nothing.
const Case kCases[] = {
    // IEEE 488.2 7.3: program messages, units, separators, white space.
    {"488.2 7.3", "*IDN?", kIdn, {}},
    {"488.2 7.3", "*idn?", kIdn, {}},
    {"488.2 7.3", "*IdN?", kIdn, {}},
    {"488.2 7.3", " *IDN?", kIdn, {}},
    {"488.2 7.3", "*IDN? ", kIdn, {}},
    {"488.2 7.3", "*IDN?\t", kIdn, {}},
    {"488.2 7.3", "", "", {}},
    {"488.2 7.3", "   ", "", {}},
    {"488.2 7.3", "*IDN?;*TST?", "Z210,P-210,21040517,1.5;0", {}},
    {"488.2 7.3", "*IDN? ; *TST?", "Z210,P-210,21040517,1.5;0", {}},
    {"488.2 7.3", "*TST?;*TST?;*TST?", "0;0;0", {}},
    {"488.2 7.3", ";*TST?", "", {kSyntaxError}, "an empty unit before a ';' is skipped rather than refused"},
    {"488.2 7.3", "*TST?;;*TST?", "0", {kSyntaxError}, "an empty unit between two ';' is skipped rather than refused"},
    {"488.2 7.4", "*ESE     4;*ESE?", "4", {}},
    {"488.2 7.4", "*ESE\t4;*ESE?", "4", {}},
    {"488.2 7.4", "*ESE4", "", {kSyntaxError}},
    // 488.2 7.6: headers.
    {"488.2 7.6.1", "*FOO", "", {kUndefinedHeader}},
    {"488.2 7.6.1", "*RST?", "", {kUndefinedHeader}},
    {"488.2 7.6.1", "*IDN", "", {kUndefinedHeader}},
    {"488.2 7.6.1", "ABCDEFGHIJKLM", "", {kProgramMnemonicTooLong}},
    {"488.2 7.6.1", "ABCDEFGHIJKL", "", {kUndefinedHeader}},
    {"488.2 7.6.1", "*IDN?;ABCDEFGHIJKLMNOP?;*TST?", kIdn, {kProgramMnemonicTooLong}},
    // 488.2 7.7.2: decimal numeric program data (NRf) and 7.7.3 suffixes.
    {"488.2 7.7.2", "*ESE 16;*ESE?", "16", {}},
    {"488.2 7.7.2", "*ESE +16;*ESE?", "16", {}},
    {"488.2 7.7.2", "*ESE 16.;*ESE?", "16", {}},
    {"488.2 7.7.2", "*ESE 16.0;*ESE?", "16", {}},
    {"488.2 7.7.2", "*ESE .5E2;*ESE?", "50", {}},
    {"488.2 7.7.2", "*ESE 1.6e1;*ESE?", "16", {}},
    {"488.2 7.7.2", "*ESE 1.6E+1;*ESE?", "16", {}},
    {"488.2 7.7.2", "*ESE 160E-1;*ESE?", "16", {}},
    {"488.2 7.7.2", "*ESE 1 E 1;*ESE?", "10", {}},
    {"488.2 7.7.2", "*ESE 0016;*ESE?", "16", {}},
    {"488.2 7.7.2", "*ESE 15.5;*ESE?", "16", {}},
    {"488.2 7.7.2", "*ESE -1", "", {kDataOutOfRange}},
    {"488.2 7.7.2", "*ESE 256", "", {kDataOutOfRange}},
    {"488.2 7.7.2", "*ESE 1E400", "", {kDataOutOfRange}},
    {"488.2 7.7.2", "*ESE 1.2.3", "", {kSyntaxError}},
    {"488.2 7.7.2", "*ESE E5", "", {kIllegalParameterValue}},
    {"488.2 7.7.2", "*ESE 1E", "", {kSuffixNotAllowed}},
    {"488.2 7.7.3", "*ESE 10V", "", {kSuffixNotAllowed}},
    {"488.2 7.7.3", "APER 100 ms;APER? MIN", "+1.00000000E-03", {}},
    {"488.2 7.7.3", "APER 1 V", "", {kInvalidSuffix}},
    {"488.2 7.7.4", "*ESE #H24;*ESE?", "36", {}},
    {"488.2 7.7.4", "*ESE #h24;*ESE?", "36", {}},
    {"488.2 7.7.4", "*ESE #Q44;*ESE?", "36", {}},
    {"488.2 7.7.4", "*ESE #B100100;*ESE?", "36", {}},
    {"488.2 7.7.4", "*ESE #HFF;*ESE?", "255", {}},
    {"488.2 7.7.4", "*ESE #B102", "", {kSyntaxError}},
    // 488.2 7.7.5 and 7.7.6: strings and arbitrary blocks where none is taken.
    {"488.2 7.7.5", "*ESE 'x'", "", {kDataTypeError}},
    {"488.2 7.7.5", "*ESE \"x\"", "", {kDataTypeError}},
    {"488.2 7.7.5", "VOLT:MODE 'DIFF'", "", {kDataTypeError}},
    {"488.2 7.7.5", "*ESE 'unterminated", "", {kSyntaxError}},
    {"488.2 7.7.6", "*IDN? #11x", "", {kParameterNotAllowed}},
    {"488.2 7.7.6", "APER #15hello", "", {kDataTypeError}},
    {"488.2 7.7.6", "*IDN? #0abc", "", {kParameterNotAllowed}},
    {"488.2 7.7.6", "APER #19abc", "", {kSyntaxError}},
    // 488.2 7.7.1: character program data.
    {"488.2 7.7.1", "VOLT:MODE ABCDEFGHIJKLM", "", {kCharacterDataTooLong}},
    {"488.2 7.7.1", "VOLT:MODE diff;MODE?", "DIFF", {}},
    {"488.2 7.7.1", "VOLT:MODE Differential;MODE?", "DIFF", {}},
    {"488.2 7.7.1", "VOLT:MODE DIFFER", "", {kIllegalParameterValue}},
    // 488.2 10: common commands and 11: status reporting.
    {"488.2 10.14", "*IDN?", kIdn, {}},
    {"488.2 10.14", "*IDN? 1", "", {kParameterNotAllowed}},
    {"488.2 10.10", "*ESE 255;*ESE?", "255", {}},
    {"488.2 10.10", "*ESE", "", {kMissingParameter}},
    {"488.2 10.34", "*SRE 255;*SRE?", "191", {}},
    {"488.2 10.12", "FOO;*ESR?;*ESR?", "", {kUndefinedHeader}},
    {"488.2 10.12", "*ESE 60;SOUR3:VOLT 1", "", {kHeaderSuffixOutOfRange}},
    {"488.2 10.18", "*OPC;*ESR?", "1", {}},
    {"488.2 10.19", "*OPC?", "1", {}},
    {"488.2 10.36", "*STB?", "0", {}},
    {"488.2 10.36", "APER 100;*STB?", "4", {kDataOutOfRange}},
    {"488.2 10.36", "APER 100;*ESE 16;*STB?", "36", {kDataOutOfRange}},
    {"488.2 10.36", "APER 100;*ESE 16;*SRE 32;*STB?", "100", {kDataOutOfRange}},
    {"488.2 10.3", "APER 100;*CLS;*ESR?;*STB?", "0;0", {}},
    {"488.2 10.32", "*ESE 8;*SRE 16;*RST;*ESE?;*SRE?", "8;16", {}},
    {"488.2 10.32", "APER 100;*RST;SYST:ERR:COUN?", "1", {kDataOutOfRange}},
    {"488.2 10.38", "*TST?", "0", {}},
    {"488.2 10.39", "*WAI;*TST?", "0", {}},
    {"488.2 10.37", "*TRG", "", {kTriggerIgnored}},
    {"488.2 11.5.1", "*ESE 4;*TST? 5;*ESR?", "", {kParameterNotAllowed}},
    // SCPI-99 6: the tree, short and long forms, optional and numbered nodes, paths.
    {"SCPI 6.2.1", "SYST:ERR?", "0,\"No error\"", {}},
    {"SCPI 6.2.1", "SYSTEM:ERROR?", "0,\"No error\"", {}},
    {"SCPI 6.2.1", "system:error?", "0,\"No error\"", {}},
    {"SCPI 6.2.1", "SyStEm:ErRoR?", "0,\"No error\"", {}},
    {"SCPI 6.2.1", "SYSTE:ERR?", "", {kUndefinedHeader}},
    {"SCPI 6.2.1", "SYS:ERR?", "", {kUndefinedHeader}},
    {"SCPI 6.2.1", "SYST:ERRO?", "", {kUndefinedHeader}},
    {"SCPI 6.2.2", "SYST:ERR:NEXT?", "0,\"No error\"", {}},
    {"SCPI 6.2.2", ":SYST:ERR?", "0,\"No error\"", {}},
    {"SCPI 6.2.2", "SENS:VOLT:MODE?", "DIFF", {}},
    {"SCPI 6.2.2", "VOLT:MODE?", "DIFF", {}},
    {"SCPI 6.2.2", "SENSE:VOLTAGE:MODE?", "DIFF", {}},
    {"SCPI 6.2.3", "SOUR1:FUNC?;:SOUR2:FUNC?", "DC;DC", {}},
    {"SCPI 6.2.3", "SOURCE2:FUNCTION?", "DC", {}},
    {"SCPI 6.2.3", "SOUR0:FUNC?", "", {kHeaderSuffixOutOfRange}},
    {"SCPI 6.2.3", "SOUR3:FUNC?", "", {kHeaderSuffixOutOfRange}},
    {"SCPI 6.2.3", "SYST2:ERR?", "", {kHeaderSuffixOutOfRange}},
    {"SCPI 6.2.4", "SYST:ERR?;COUN?", "0,\"No error\"", {kUndefinedHeader}},
    {"SCPI 6.2.4", "SYST:ERR:COUN?;NEXT?", "0;0,\"No error\"", {}},
    {"SCPI 6.2.4", "SOUR2:VOLT 1;*CLS;VOLT?", "+1.00000000E+00", {}},
    {"SCPI 6.2.4", "*RST;SOUR2:VOLT 1;:SOUR1:VOLT?", "+0.00000000E+00", {}},
    {"SCPI 6.2.4", "SOUR2:VOLT 1;SOUR2:VOLT?", "", {kUndefinedHeader}},
    {"SCPI 6.2.4", "SYST:ERR?;:*IDN?", "0,\"No error\"", {kSyntaxError}},
    {"SCPI 6.2.4", "SYST:ERR:COUN?;*IDN?;NEXT?", "0;Z210,P-210,21040517,1.5;0,\"No error\"", {}},
    // SCPI-99 7: parameters.
    {"SCPI 7.2.1", "APER? MIN;APER? MAX", "+1.00000000E-03;+1.00000000E+01", {}},
    {"SCPI 7.2.1", "APER? MINIMUM;APER? maximum", "+1.00000000E-03;+1.00000000E+01", {}},
    {"SCPI 7.2.1", "AVER:COUN? DEF", "1", {}},
    {"SCPI 7.2.1", "AVER:COUN MAX;COUN?", "128", {}},
    {"SCPI 7.2.1", "AVER:COUN MIN;COUN?", "1", {}},
    {"SCPI 7.2.1", "AVER:COUN LOW", "", {kIllegalParameterValue}},
    {"SCPI 7.2.1", "TRIG:COUN INF;COUN?", "+9.90000000E+37", {}},
    {"SCPI 7.2.1", "TRIG:COUN NAN", "", {kIllegalParameterValue}},
    {"SCPI 7.2.1", "AVER:COUN INF", "", {kIllegalParameterValue}},
    {"SCPI 7.2.1", "SOUR:FREQ 1KHZ;FREQ?", "+1.00000000E+03", {}},
    {"SCPI 7.2.1", "SOUR:FREQ 1 khz;FREQ?", "+1.00000000E+03", {}},
    {"SCPI 7.2.1", "SOUR:FREQ 0.1 MHz;FREQ?", "+1.00000000E+05", {}},
    {"SCPI 7.2.1", "SOUR:FREQ 1 MHZ", "", {kDataOutOfRange}},
    {"SCPI 7.2.1", "VOLT:METH SUM;:APER 100MS;APER?", "+1.00000000E-01", {}},
    {"SCPI 7.2.1", "APER 100 us", "", {kDataOutOfRange}},
    {"SCPI 7.2.1", "SOUR:VOLT 500 mV;VOLT?", "+5.00000000E-01", {}},
    {"SCPI 7.2.1", "SOUR:VOLT 500 MV;VOLT?", "+5.00000000E-01", {}},
    {"SCPI 7.2.1", "SOUR:VOLT 1 kV", "", {kDataOutOfRange}},
    {"SCPI 7.2.1", "SOUR:VOLT 1 Hz", "", {kInvalidSuffix}},
    {"SCPI 7.3", "OUTP OFF;OUTP?", "0", {}},
    {"SCPI 7.3", "OUTP 0;OUTP?", "0", {}},
    {"SCPI 7.3", "OUTP 0.4;OUTP?", "0", {}},
    {"SCPI 7.3", "OUTP off;OUTP?", "0", {}},
    {"SCPI 7.3", "OUTP MAYBE", "", {kIllegalParameterValue}},
    {"SCPI 7.3", "OUTP 'ON'", "", {kDataTypeError}},
    {"SCPI 7.3", "FORM:READ:CHAN 1;CHAN?;CHAN OFF;CHAN?", "1;0", {}},
    // SCPI-99 8: channel lists.
    {"SCPI 8.3.2", "ROUT:SCAN (@1);SCAN?", "(@1)", {}},
    {"SCPI 8.3.2", "ROUT:SCAN (@1,3,5);SCAN?", "(@1,3,5)", {}},
    {"SCPI 8.3.2", "ROUT:SCAN (@1:4);SCAN?", "(@1:4)", {}},
    {"SCPI 8.3.2", "ROUT:SCAN (@4:1);SCAN?", "(@4,3,2,1)", {}},
    {"SCPI 8.3.2", "ROUT:SCAN (@1:3,7,9:10);SCAN?", "(@1:3,7,9,10)", {}},
    {"SCPI 8.3.2", "ROUT:SCAN ( @ 1 , 2 );SCAN?", "(@1,2)", {}},
    {"SCPI 8.3.2", "ROUT:SCAN (@1, 2);SCAN?", "(@1,2)", {}},
    {"SCPI 8.3.2", "ROUT:SCAN (@17)", "", {kSettingsConflict}},
    {"SCPI 8.3.2", "ROUT:SCAN (@33)", "", {kDataOutOfRange}},
    {"SCPI 8.3.2", "ROUT:SCAN (@1!2)", "", {kSyntaxError}},
    {"SCPI 8.3.2", "ROUT:SCAN (1,2)", "", {kDataTypeError}},
    {"SCPI 8.3.2", "ROUT:SCAN (@1,2", "", {kSyntaxError}},
    // SCPI-99 21: SYSTem:ERRor, the queue.
    {"SCPI 21.8", "FOO;:SYST:ERR?;ERR?", "", {kUndefinedHeader}},
    {"SCPI 21.8", "APER 100;APER 200;SYST:ERR:COUN?", "2", {kDataOutOfRange, kDataOutOfRange}},
    {"SCPI 21.8.8", "SYST:ERR:COUN?", "0", {}},
    {"SCPI 21.21", "SYST:VERS?", "1999.0", {}},
    {"SCPI 21.8.3", "SYST:ERR:ALL?", "0,\"No error\"", {}},
    {"SCPI 21.8.3", "FOO;:SYST:ERR:ALL?", "", {kUndefinedHeader}},
    {"SCPI 21.8.3", "APER 100;APER 200;:SYST:ERR:ALL?;COUN?",
     "-222,\"Data out of range\",-222,\"Data out of range\";0", {}},
    {"SCPI 21.8.4", "SYST:ERR:CODE?;CODE:NEXT?", "0;0", {}},
    {"SCPI 21.8.4", "APER 100;*ESE 256;:SYST:ERR:CODE?;CODE:ALL?", "-222;-222", {}},
    // SCPI-99 20: STATus.
    {"SCPI 20.1", "STAT:OPER?", "0", {}},
    {"SCPI 20.1", "STAT:OPER:EVEN?", "0", {}},
    {"SCPI 20.1", "STAT:OPER:COND?", "0", {}},
    {"SCPI 20.1", "STAT:OPER:ENAB 16;ENAB?", "16", {}},
    {"SCPI 20.1", "STAT:QUES:ENAB 1;ENAB?", "1", {}},
    {"SCPI 20.1", "STAT:QUES:ENAB 32768;ENAB?", "0", {}},
    {"SCPI 20.3", "STAT:OPER:ENAB 16;:STAT:QUES:ENAB 1;:STAT:PRES;:STAT:OPER:ENAB?;:STAT:QUES:ENAB?", "0;0", {}},
    {"SCPI 20.3", "*RST;:STAT:PRES;*CLS;:SYST:ERR?", "0,\"No error\"", {}},
    {"SCPI 20.1", "STAT:OPER:PTR?;NTR?;:STAT:QUES:PTR?;NTR?", "32767;0;32767;0", {}},
    {"SCPI 20.1", "STAT:OPER:PTR 16;NTR 32;PTR?;NTR?", "16;32", {}},
    {"SCPI 20.3", "STAT:OPER:PTR 0;NTR 16;:STAT:PRES;:STAT:OPER:PTR?;NTR?", "32767;0", {}},
    {"SCPI 20.1", "STAT:QUES:EVEN", "", {kUndefinedHeader}},
};

// Labels a case for failure messages and the printed list, e.g. 488.2 7.3 "*IDN?".
std::string Describe(const Case& c) { return std::string(c.source) + " \"" + c.line + "\""; }

// Runs every case in kCases and checks it against its expectation. An expected failure is checked
// the other way round. Counts are printed instead of stopping at the first mismatch, because
// EXPECT is used rather than ASSERT.
TEST_F(InterpreterTest, ConformanceCases) {
    // Counts only ordinary cases that pass; expected failures are tallied separately in
    // expectedFailures.
    size_t passed = 0;
    std::vector<const Case*> expectedFailures;
    for (const Case& c : kCases) {
        // A fresh instrument for each case, so settings left by one row, such as *ESE or the error
        // queue, cannot reach the next.
        Restart(true);
        const std::vector<std::string> got = Send(c.line);
        // No response at all is taken as the empty string, matching cases whose response is "".
        const std::string response = got.empty() ? "" : got[0];
        // More than one response line fails the case even if the first line matches, since each
        // case expects exactly one joined line.
        const bool pass = got.size() <= 1 && response == c.response && Errors() == c.errors;
        if (c.expectedFailure) {
            // The inverse check: an expected failure that now passes is reported as a test
            // failure, naming the case.
            EXPECT_FALSE(pass) << Describe(c) << " passes now: its expected failure no longer holds";
            // Recorded whatever the outcome, so the printed list names every expected failure,
            // with its reason, on each run.
            expectedFailures.push_back(&c);
        } else {
            // The message shows the first response line only; a mismatch in the error queue or an
            // extra line shows up here as an unchanged response.
            EXPECT_TRUE(pass) << Describe(c) << " answered \"" << response << "\"";
            // Counted only if it passed, so failing ordinary cases make up the remainder printed
            // as "fail".
            if (pass) ++passed;
        }
    }
    // Each case adds to at most one of passed and expectedFailures, so the subtraction cannot go
    // below zero. With 3 expected failures and 2 ordinary cases failing, fail prints as 2.
    std::cout << "conformance: " << std::size(kCases) << " cases, " << passed << " pass, " << expectedFailures.size()
              << " expected failures, " << std::size(kCases) - passed - expectedFailures.size() << " fail\n";
    // The reasons are printed after the counts so that a run's output shows which deviations are
    // deliberate.
    for (const Case* c : expectedFailures) std::cout << "  expected failure " << Describe(*c) << ": " << c->expectedFailure << "\n";
}

}  // namespace
}  // namespace z210test
