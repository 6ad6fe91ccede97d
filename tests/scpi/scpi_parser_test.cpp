// The SCPI syntax without a command: program messages read into units (one row per rule and per
// syntax error), parameter values with suffixes and keywords, the error queue, the response texts
// and the cutting of a byte stream into lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "scpi/parser/error_queue.h"
#include "scpi/parser/line_framer.h"
#include "scpi/parser/parameter_values.h"
#include "scpi/parser/program_message.h"
#include "scpi/parser/response_text.h"

namespace z210test {
namespace {

using namespace z210::scpi;

// Formats with %g, so at most six significant digits are shown and infinities print as "inf" or
// "-inf". This is why "X 1E999" is expected as "[D inf]" and 1.5e-3 as "-0.0015".
std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A unit as one line: header, "?", then the parameters in brackets (D number suffix, C text,
// S text, L ranges).
std::string Describe(const ProgramUnit& unit) {
    // A common command's "*" takes the place of the rooted ":" and the two never appear together.
    // A header with neither gets no prefix, so "A;B:C?;:D" keeps its leading colon only on D.
    std::string text = unit.common ? "*" : unit.rooted ? ":" : "";
    for (size_t i = 0; i < unit.header.size(); ++i) {
        if (i > 0) text += ':';
        text += unit.header[i].name;
        // The numeric header suffix is glued to the name, as in SOUR2. A suffix too large for its
        // type shows as the value the parser clamped it to, which is 4294967295 in the
        // SOUR99999999999 row.
        if (unit.header[i].suffix) text += std::to_string(*unit.header[i].suffix);
    }
    if (unit.query) text += '?';
    for (const Parameter& p : unit.parameters) {
        text += " [";
        // Each parameter gets one letter for its kind. A decimal's unit suffix is added after a
        // space only when the parser kept one, so "1.5kHz" reads "[D 1.5 KHZ]" and "5." reads "[D
        // 5]".
        switch (p.kind) {
            case DataKind::Decimal: text += "D " + NumberText(p.number) + (p.suffix.empty() ? "" : " " + p.suffix); break;
            case DataKind::Character: text += "C " + p.text; break;
            case DataKind::String: text += "S " + p.text; break;
            case DataKind::Block: text += "B " + p.text; break;
            case DataKind::ChannelList:
                text += "L";
                // Every range is printed as first:last, even for a single channel, so "(@2)"
                // becomes "L 2:2". An empty "(@)" leaves just "[L]".
                for (const ChannelRange& r : p.channels) text += " " + std::to_string(r.first) + ":" + std::to_string(r.last);
                break;
        }
        text += "]";
    }
    return text;
}

// Joins units with " ; " and puts the error code last, so a row shows the units that were parsed
// before the error, as in "*IDN? ; error -102". A blank or all-space line gives "" and matches the
// empty rows.
std::string Describe(const ProgramMessage& message) {
    std::string text;
    for (const ProgramUnit& unit : message.units) text += (text.empty() ? "" : " ; ") + Describe(unit);
    if (message.error) text += (text.empty() ? "" : " ; ") + std::string("error ") + std::to_string(message.error->code);
    return text;
}

// Pairs one program message with its expected description from Describe.
struct MessageRow {
    const char* line;
    const char* units;
};

// The expected texts show that the parser upper-cases headers, keywords and unit suffixes, and
// drops empty units between semicolons. Channel numbers of any size are held at 1000000000.
const MessageRow kMessages[] = {
    {"", ""},
    {"   ", ""},
    {"*IDN?", "*IDN?"},
    {"*idn?", "*IDN?"},
    {"*ESE 36", "*ESE [D 36]"},
    {"CONF:VOLT:DC 10,(@1,3,5:8)", "CONF:VOLT:DC [D 10] [L 1:1 3:3 5:8]"},
    {"conFigure:voltage:dc", "CONFIGURE:VOLTAGE:DC"},
    {":SYST:ERR?", ":SYST:ERR?"},
    {"VOLT:RANG 100 mV,(@2)", "VOLT:RANG [D 100 MV] [L 2:2]"},
    {"SOUR2:FREQ 1.5kHz", "SOUR2:FREQ [D 1.5 KHZ]"},
    {"SOUR2:FREQ? MAX", "SOUR2:FREQ? [C MAX]"},
    {"OUTP1 ON;OUTP2 OFF", "OUTP1 [C ON] ; OUTP2 [C OFF]"},
    {"TRIG:COUN INF", "TRIG:COUN [C INF]"},
    {"APER .25", "APER [D 0.25]"},
    {"APER 5.", "APER [D 5]"},
    {"APER -1.5e-3 s", "APER [D -0.0015 S]"},
    {"APER +2E+1", "APER [D 20]"},
    {"X 1E", "X [D 1 E]"},
    {"X 1 E 1", "X [D 10]"},
    {"X 2.5 e -1 V", "X [D 0.25 V]"},
    {"X 1 EX", "X [D 1 EX]"},
    {"X 1E999", "X [D inf]"},
    {"X -1E999", "X [D -inf]"},
    {"X 1E-999", "X [D 0]"},
    {"X #15hello,1", "X [B hello] [D 1]"},
    {"X #211a\r\nb;c\"d'ef", "X [B a\r\nb;c\"d'ef]"},
    {"X #0any;thing", "X [B any;thing]"},
    {"X #HFF,#q17,#B101", "X [D 255] [D 15] [D 5]"},
    {"X 'it''s',\"say \"\"hi\"\"\"", "X [S it's] [S say \"hi\"]"},
    {"ROUT:SCAN (@)", "ROUT:SCAN [L]"},
    {"ROUT:SCAN ( @ 1 : 4 , 7 )", "ROUT:SCAN [L 1:4 7:7]"},
    {"ROUT:SCAN (@12345678901)", "ROUT:SCAN [L 1000000000:1000000000]"},
    {"ROUT:SCAN (@99999999999999999999)", "ROUT:SCAN [L 1000000000:1000000000]"},
    {"*RST;;*CLS;", "*RST ; *CLS"},
    {"A;B:C?;:D", "A ; B:C? ; :D"},
    {"VOLT:MODE\tDIFF ", "VOLT:MODE [C DIFF]"},
    {"SOUR99999999999:VOLT 1", "SOUR4294967295:VOLT [D 1]"},
    // Syntax errors: the units before the error are kept.
    {"*IDN?;VOLT::MODE DIFF", "*IDN? ; error -102"},
    {":", "error -102"},
    {"VOLT:", "error -102"},
    {"1VOLT", "error -102"},
    {"VOLT?X", "error -102"},
    {"VOLT,1", "error -102"},
    {"VOLT 1,", "error -102"},
    {"VOLT 1,,2", "error -102"},
    {"VOLT 1 2", "error -102"},
    {"VOLT +", "error -102"},
    {"VOLT 1.2.3", "error -102"},
    {"VOLT 'open", "error -102"},
    {"VOLT \"a\"b", "error -102"},
    {"ROUT:SCAN (@1,)", "error -102"},
    {"ROUT:SCAN (@1:)", "error -102"},
    {"ROUT:SCAN (@1 2)", "error -102"},
    {"ROUT:SCAN (@1", "error -102"},
    {"ROUT:SCAN (@1)x", "error -102"},
    {"X #Z12", "error -102"},
    {"X #H", "error -102"},
    {"X #B102", "error -102"},
    {"*1DN?", "error -102"},
    {"*SOUR2", "error -102"},
    {"VOLT @", "error -102"},
    {"КОМАНДА?", "error -102"},
    {"VOLT:MODE 'x' ;", "VOLT:MODE [S x]"},
    // Other errors of the syntax.
    {"CONFIGURATIONS:VOLT 1", "error -112"},
    {"ABCDEFGHIJKLM", "error -112"},
    {"X ABCDEFGHIJKLM", "error -144"},
    {"X #HFFFFFFFFFFFFFFFFF", "error -100"},
    {"X #12AB", "X [B AB]"},
    {"X #15abc", "error -102"},
    {"X #2x", "error -102"},
    {"X (1+2)", "error -104"},
};

// Lets gtest name a failing row by its quoted line instead of dumping the struct's bytes. It is
// found by argument-dependent lookup in this namespace.
void PrintTo(const MessageRow& row, std::ostream* out) { *out << '"' << row.line << '"'; }

class Messages : public ::testing::TestWithParam<MessageRow> {};

TEST_P(Messages, ReadAsUnits) {
    EXPECT_EQ(Describe(ParseProgramMessage(GetParam().line)), GetParam().units) << GetParam().line;
}

// Runs ReadAsUnits once for each row of kMessages.
INSTANTIATE_TEST_SUITE_P(Syntax, Messages, ::testing::ValuesIn(kMessages));

// The first parameter of "X <text>".
Parameter ParameterOf(const std::string& text) {
    // The leading "X " supplies a header, so the text under test is parsed as the first parameter.
    // If parsing fails, a default Parameter is returned so the caller does not index empty
    // vectors.
    const ProgramMessage message = ParseProgramMessage("X " + text);
    EXPECT_FALSE(message.error) << text;
    EXPECT_EQ(message.units.size(), 1u) << text;
    if (message.units.empty() || message.units[0].parameters.empty()) return {};
    return message.units[0].parameters[0];
}

// The rows show how the rules read: unit, minimum, maximum, the DEF value, whether INF is
// accepted, and for kRegister whether the value is rounded to an integer before the range check.
// For example "255.4" passes as 255 while "255.5" is out of range.
constexpr NumericRule kVolts{Unit::Volt, -5.0, 5.0, 0.5, false};
constexpr NumericRule kHertz{Unit::Hertz, 0.0, 400e3, 1e3, false};
constexpr NumericRule kSeconds{Unit::Second, 1e-3, 10.0, 1.0, false};
constexpr NumericRule kCount{Unit::None, 1.0, 1e6, 1.0, true};
constexpr NumericRule kRegister{Unit::None, 0.0, 255.0, 0.0, false, true};

struct NumericRow {
    const char* text;
    NumericRule rule;
    double value;  // when error is 0
    int error;
};

// MIN, MAX and DEF take the rule's own bounds and default, so "DEF" under kVolts gives 0.5. Unit
// prefixes scale the value: "1250 mV" gives 1.25. "MAHZ" is mega-hertz, while "1 mHz" under
// kSeconds is a wrong unit.
const NumericRow kNumbers[] = {
    {"1.25", kVolts, 1.25, 0},
    {"1250 mV", kVolts, 1.25, 0},
    {"1250mv", kVolts, 1.25, 0},
    {"-4.5V", kVolts, -4.5, 0},
    {"2500000 uV", kVolts, 2.5, 0},
    {"0.001 kV", kVolts, 1.0, 0},
    {"MIN", kVolts, -5.0, 0},
    {"maximum", kVolts, 5.0, 0},
    {"DEF", kVolts, 0.5, 0},
    {"1.5 kHz", kHertz, 1500, 0},
    {"0.2 MHz", kHertz, 200e3, 0},
    {"0.2 MAHZ", kHertz, 200e3, 0},
    {"250 HZ", kHertz, 250, 0},
    {"100 ms", kSeconds, 0.1, 0},
    {"2 S", kSeconds, 2, 0},
    {"#H10", kCount, 16, 0},
    {"INF", kCount, HUGE_VAL, 0},
    {"INFINITY", kCount, HUGE_VAL, 0},
    {"5.001", kVolts, 0, kDataOutOfRange},
    {"-6 V", kVolts, 0, kDataOutOfRange},
    {"401 kHz", kHertz, 0, kDataOutOfRange},
    {"0.5 ms", kSeconds, 0, kDataOutOfRange},
    {"INF", kVolts, 0, kIllegalParameterValue},
    {"UP", kVolts, 0, kIllegalParameterValue},
    {"1 Hz", kVolts, 0, kInvalidSuffix},
    {"1 XV", kVolts, 0, kInvalidSuffix},
    {"1 V", kCount, 0, kSuffixNotAllowed},
    {"10V", kRegister, 0, kSuffixNotAllowed},
    {"255.4", kRegister, 255, 0},
    {"-0.4", kRegister, 0, 0},
    {"255.5", kRegister, 0, kDataOutOfRange},
    {"1E400", kRegister, 0, kDataOutOfRange},
    {"-1E400", kVolts, 0, kDataOutOfRange},
    {"1E999", kCount, 0, kDataOutOfRange},
    {"1 E 1", kRegister, 10, 0},
    {"#15hello", kRegister, 0, kDataTypeError},
    {"1 mHz", kSeconds, 0, kInvalidSuffix},
    {"'1'", kVolts, 0, kDataTypeError},
    {"(@1)", kVolts, 0, kDataTypeError},
};

void PrintTo(const NumericRow& row, std::ostream* out) { *out << '"' << row.text << '"'; }

class Numbers : public ::testing::TestWithParam<NumericRow> {};

TEST_P(Numbers, GiveTheValueOrTheError) {
    const NumericRow& row = GetParam();
    // NumericValue returns either the converted value or the Error to queue, never both.
    const std::variant<double, Error> value = NumericValue(ParameterOf(row.text), row.rule);
    if (row.error == 0) {
        // The streamed std::get<Error> runs only when the assertion fails, so it cannot throw on a
        // passing row.
        ASSERT_TRUE(std::holds_alternative<double>(value)) << row.text << ": " << std::get<Error>(value).code;
        // EXPECT_DOUBLE_EQ allows a few ULPs for scaled values such as 1250 mV. Two infinities
        // compare equal, which covers the INF rows.
        EXPECT_DOUBLE_EQ(std::get<double>(value), row.value) << row.text;
    } else {
        ASSERT_TRUE(std::holds_alternative<Error>(value)) << row.text;
        EXPECT_EQ(std::get<Error>(value).code, row.error) << row.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, Numbers, ::testing::ValuesIn(kNumbers));

TEST(Values, BooleansAndChoices) {
    struct Row {
        const char* text;
        int expected;  // 1 ON, 0 OFF, or the error code
    };
    // Numbers are rounded and any nonzero result means ON: "0.4" gives 0, while "2" and "-1" give
    // 1. TRUE is not an accepted keyword.
    for (const Row row : {Row{"ON", 1}, Row{"off", 0}, Row{"1", 1}, Row{"0", 0}, Row{"0.4", 0}, Row{"2", 1},
                          Row{"-1", 1}, Row{"TRUE", kIllegalParameterValue}, Row{"1 V", kSuffixNotAllowed},
                          Row{"'ON'", kDataTypeError}}) {
        const std::variant<bool, Error> value = BooleanValue(ParameterOf(row.text));
        // The bool becomes 1 or 0. Error codes are negative, so one int column can hold both kinds
        // of outcome without clashing.
        const int got = std::holds_alternative<bool>(value) ? int{std::get<bool>(value)} : std::get<Error>(value).code;
        EXPECT_EQ(got, row.expected) << row.text;
    }
    for (const Row row : {Row{"DIFF", 0}, Row{"differential", 0}, Row{"SING", 1}, Row{"SINGLE", 1},
                          Row{"DIF", kIllegalParameterValue}, Row{"SINGLEX", kIllegalParameterValue},
                          Row{"1", kDataTypeError}, Row{"\"DIFF\"", kDataTypeError}}) {
        // Each choice is given as its long form with the short form in capitals. Either form is
        // accepted in any case and yields its index, but "DIF" and "SINGLEX" match neither.
        const std::variant<int, Error> value = ChoiceValue(ParameterOf(row.text), {"DIFFerential", "SINGle"});
        const int got = std::holds_alternative<int>(value) ? std::get<int>(value) : std::get<Error>(value).code;
        EXPECT_EQ(got, row.expected) << row.text;
    }
}

TEST(Errors, TheQueueKeepsTwentyAndMarksTheOverflow) {
    ErrorQueue queue;
    // Popping an empty queue yields the default Error, which the next test renders as "No error".
    EXPECT_EQ(queue.Pop(), Error{});
    // Pushes 25 errors, five more than fit.
    for (int i = 1; i <= 25; ++i) queue.Push({kDataOutOfRange, std::to_string(i)});
    EXPECT_EQ(queue.Count(), ErrorQueue::kCapacity);
    // Only the first 19 come out: the overflow marker takes the last slot, and errors 20 to 25 are
    // lost.
    for (int i = 1; i <= 19; ++i) EXPECT_EQ(queue.Pop(), (Error{kDataOutOfRange, std::to_string(i)}));
    EXPECT_EQ(queue.Pop(), (Error{kQueueOverflow, {}}));
    EXPECT_EQ(queue.Pop(), Error{});
    // After the queue empties, counting starts again from one. Clear empties it again.
    queue.Push({kSyntaxError, {}});
    EXPECT_EQ(queue.Count(), 1u);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(Errors, ResponsesAndEventBits) {
    struct Row {
        Error error;
        const char* response;
        uint8_t bit;
    };
    // The first digit of the code picks the event bit: -1xx command, -2xx execution, -3xx device,
    // -4xx query. Text after ";" comes from the error's information, with inner quotes doubled.
    const Row rows[] = {
        {{}, "0,\"No error\"", 0},
        {{kCommandError, {}}, "-100,\"Command error\"", kCommandErrorBit},
        {{kSyntaxError, {}}, "-102,\"Syntax error\"", kCommandErrorBit},
        {{kDataTypeError, {}}, "-104,\"Data type error\"", kCommandErrorBit},
        {{kParameterNotAllowed, {}}, "-108,\"Parameter not allowed\"", kCommandErrorBit},
        {{kMissingParameter, {}}, "-109,\"Missing parameter\"", kCommandErrorBit},
        {{kUndefinedHeader, {}}, "-113,\"Undefined header\"", kCommandErrorBit},
        {{kHeaderSuffixOutOfRange, {}}, "-114,\"Header suffix out of range\"", kCommandErrorBit},
        {{kProgramMnemonicTooLong, {}}, "-112,\"Program mnemonic too long\"", kCommandErrorBit},
        {{kInvalidSuffix, {}}, "-131,\"Invalid suffix\"", kCommandErrorBit},
        {{kSuffixNotAllowed, "V"}, "-138,\"Suffix not allowed;V\"", kCommandErrorBit},
        {{kCharacterDataTooLong, {}}, "-144,\"Character data too long\"", kCommandErrorBit},
        {{kExecutionError, {}}, "-200,\"Execution error\"", kExecutionErrorBit},
        {{kInitIgnored, {}}, "-213,\"Init ignored\"", kExecutionErrorBit},
        {{kSettingsConflict, {}}, "-221,\"Settings conflict\"", kExecutionErrorBit},
        {{kDataOutOfRange, {}}, "-222,\"Data out of range\"", kExecutionErrorBit},
        {{kIllegalParameterValue, {}}, "-224,\"Illegal parameter value\"", kExecutionErrorBit},
        {{kDataStale, {}}, "-230,\"Data corrupt or stale\"", kExecutionErrorBit},
        {{kHardwareError, "Z210_Recv: \"x\" (-14)"}, "-240,\"Hardware error;Z210_Recv: \"\"x\"\" (-14)\"", kExecutionErrorBit},
        {{kHardwareMissing, {}}, "-241,\"Hardware missing\"", kExecutionErrorBit},
        // 7-bit ASCII whatever the information holds; the detail is the log's only.
        {{kHardwareMissing, "устр\x01\tx", "устройство отключено"}, "-241,\"Hardware missing;??????????x\"", kExecutionErrorBit},
        {{kQueueOverflow, {}}, "-350,\"Queue overflow\"", kDeviceErrorBit},
        {{kInputBufferOverrun, {}}, "-363,\"Input buffer overrun\"", kDeviceErrorBit},
        {{kQueryInterrupted, {}}, "-410,\"Query INTERRUPTED\"", kQueryErrorBit},
        {{kQueryUnterminated, {}}, "-420,\"Query UNTERMINATED\"", kQueryErrorBit},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ErrorResponse(row.error), row.response);
        EXPECT_EQ(EventBitOf(row.error.code), row.bit) << row.error.code;
    }
}

TEST(Responses, NumbersStringsAndChannelLists) {
    // NR3 always has a sign, nine significant digits and a signed exponent of at least two digits.
    // The overload and not-a-number values print as fixed large numbers.
    EXPECT_EQ(Nr3(1.25), "+1.25000000E+00");
    EXPECT_EQ(Nr3(-0.000123456789), "-1.23456789E-04");
    EXPECT_EQ(Nr3(0.0), "+0.00000000E+00");
    EXPECT_EQ(Nr3(kOverloadValue), "+9.90000000E+37");
    EXPECT_EQ(Nr3(kNotANumberValue), "+9.91000000E+37");
    EXPECT_EQ(Nr3(2e100), "+2.00000000E+100");
    EXPECT_EQ(Nr1(-42), "-42");
    const double values[] = {1.0, -2.0};
    EXPECT_EQ(Nr3List(values), "+1.00000000E+00,-2.00000000E+00");
    EXPECT_EQ(QuotedString("a\"b"), "\"a\"\"b\"");
    struct Row {
        std::vector<int> channels;
        const char* text;
    };
    // Only runs of three or more ascending consecutive channels collapse: {1,2} stays "1,2" and
    // {1,2,3} becomes "1:3". A repeat breaks a run, so {2,3,4,4,5} gives "2:4,4,5", and descending
    // channels stay listed.
    for (const Row& row : {Row{{}, "(@)"}, Row{{1}, "(@1)"}, Row{{1, 2}, "(@1,2)"}, Row{{1, 2, 3}, "(@1:3)"},
                           Row{{1, 3, 5, 6, 7, 8}, "(@1,3,5:8)"}, Row{{8, 7, 6}, "(@8,7,6)"},
                           Row{{2, 3, 4, 4, 5}, "(@2:4,4,5)"}})
        EXPECT_EQ(ChannelListText(row.channels), row.text);
}

TEST(Framing, LinesOverrunsAndTerminators) {
    LineFramer framer;
    // Lines end at a line feed and one preceding carriage return is dropped. The unterminated tail
    // is kept for the next Append.
    EXPECT_EQ(framer.Append("*IDN?\n*RST\r\nSYST:ER"), (std::vector<FramedLine>{{false, "*IDN?"}, {false, "*RST"}}));
    EXPECT_EQ(framer.Unterminated(), "SYST:ER");
    // An empty line is still yielded, as a line with empty text.
    EXPECT_EQ(framer.Append("R?\n\n"), (std::vector<FramedLine>{{false, "SYST:ERR?"}, {false, ""}}));
    EXPECT_EQ(framer.Unterminated(), "");
    // A block's bytes may hold line feeds, also when they arrive in pieces; quotes and numbers
    // with a "#" are no blocks.
    EXPECT_EQ(framer.Append("X #14\r\n\n\n;*IDN?\nX '#12'\n"),
              (std::vector<FramedLine>{{false, "X #14\r\n\n\n;*IDN?"}, {false, "X '#12'"}}));
    // "#HF" is a hex number, not a block. "#21" opens a block whose length has two digits, and the
    // next piece supplies the 0.
    EXPECT_EQ(framer.Append("X #HF\nX #21"), (std::vector<FramedLine>{{false, "X #HF"}}));
    // The length is 10, so all ten line feeds belong to the block and no line ends yet.
    EXPECT_EQ(framer.Append("0\n\n\n\n\n\n\n\n\n\n"), std::vector<FramedLine>{});
    // This eleventh line feed ends the line.
    EXPECT_EQ(framer.Append("\n"), (std::vector<FramedLine>{{false, "X #210\n\n\n\n\n\n\n\n\n\n"}}));

    // Exactly the limit passes, with or without "\r"; one byte more is an overrun, dropped to its
    // line feed, however it arrives.
    const std::string full(kMaxLineBytes, 'A');
    // Exactly kMaxLineBytes of content passes.
    EXPECT_EQ(framer.Append(full + "\n"), (std::vector<FramedLine>{{false, full}}));
    // A lone carriage return waits for its line feed.
    EXPECT_EQ(framer.Append(full + "\r"), std::vector<FramedLine>{});
    // The dropped "\r" does not count toward the limit, so the line still passes.
    EXPECT_EQ(framer.Append("\n"), (std::vector<FramedLine>{{false, full}}));
    // One byte over yields one entry flagged as an overrun with empty text. The rest of that line
    // is dropped and the following line is read normally.
    EXPECT_EQ(framer.Append(full + "B\n*IDN?\n"), (std::vector<FramedLine>{{true, {}}, {false, "*IDN?"}}));
    // The halves add up to 0.5, 1.0 and then 1.5 times the limit, so the overrun is reported once,
    // on the third piece. Later bytes are discarded, not held.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(framer.Append(full.substr(0, kMaxLineBytes / 2)).size(), i == 2 ? 1u : 0u);
    EXPECT_TRUE(framer.Unterminated().empty());
    // "tail\n" ends the dropped line without yielding it, and *CLS is read after it.
    EXPECT_EQ(framer.Append("tail\n*CLS\n"), (std::vector<FramedLine>{{false, "*CLS"}}));
    // Only one trailing carriage return is stripped. The other counts as content, which makes the
    // line one byte too long.
    EXPECT_EQ(framer.Append(full + "\r\r\n"), (std::vector<FramedLine>{{true, {}}}));
}

TEST(Framing, Utf8) {
    struct Row {
        std::string text;
        bool valid;
    };
    // Rows pair byte strings with whether they are well-formed UTF-8. The invalid ones include
    // lone lead or continuation bytes and multi-byte forms the standard forbids.
    for (const Row& row : {Row{"*IDN?", true}, Row{"\"Привет\"", true}, Row{"\xE2\x82\xAC", true},
                           Row{"\xF0\x9F\x98\x80", true}, Row{"\xFF", false}, Row{"\xC0\xAF", false},
                           Row{"\xE0\x80\xAF", false}, Row{"\xED\xA0\x80", false}, Row{"\xF4\x90\x80\x80", false},
                           Row{"\xD0", false}, Row{"\xD0\x41", false}, Row{"\x80", false}})
        EXPECT_EQ(IsUtf8(row.text), row.valid) << row.text;
}

}  // namespace
}  // namespace z210test
