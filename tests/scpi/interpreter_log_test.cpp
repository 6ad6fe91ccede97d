// What the interpreter writes to the server's log about a client's lines: the client's bytes
// escaped, and the errors of one line logged once each with a count.
#include <gtest/gtest.h>

#include <algorithm>

#include "interpreter_fixture.h"
#include "scpi/commands/log_text.h"

namespace z210test {
namespace {

TEST(LoggedText, ControlCharactersAndBrokenUtf8AreEscaped) {
    struct Row {
        std::string text;
        std::string logged;
    };
    const Row rows[] = {
        {"*IDN?", "*IDN?"},
        {"\x1b[2J*RST", "\\x1B[2J*RST"},
        {std::string("A\rB\0C\nD\tE\x7f", 10), "A\\rB\\x00C\\nD\\tE\\x7F"},
        {"C:\\path", "C:\\\\path"},
        {"\xff\xfe\xc0\xaf", "\\xFF\\xFE\\xC0\\xAF"},
        {"напряжение \xe2\x82", "напряжение \\xE2\\x82"},
        {std::string(80, 'A'), std::string(80, 'A')},
        {std::string(81, 'A'), std::string(80, 'A') + "..."},
    };
    for (const Row& row : rows) EXPECT_EQ(LoggedText(row.text), row.logged) << row.text;
}

TEST_F(InterpreterTest, ALineIsLoggedEscaped) {
    Send("FOO\x1b]0;pwned\x07");
    ASSERT_FALSE(replies.log.empty());
    EXPECT_EQ(replies.log.back(), "клиент 1: -102,\"Syntax error\" в \"FOO\\x1B]0;pwned\\x07\"");
    interpreter->Close(session, "*IDN?;FOO\x1b[A");
    EXPECT_EQ(replies.log.back(), "клиент 1: -420,\"Query UNTERMINATED;no line feed\" в \"*IDN?;FOO\\x1B[A\"");
}

TEST_F(InterpreterTest, TheErrorsOfOneLineAreLoggedOnceEachWithACount) {
    std::string line = "APER 100";
    for (int k = 1; k < 4001; ++k) line += ";APER 100";
    line += ";SOUR:VOLT 6;:APER 100";
    const size_t before = replies.log.size();
    Send(line);
    ASSERT_EQ(replies.log.size(), before + 2);
    const std::string logged = LoggedText(line);
    EXPECT_EQ(replies.log[before].find("клиент 1: -222,"), 0u) << replies.log[before];
    EXPECT_TRUE(replies.log[before].ends_with(" (4002 раз) в \"" + logged + "\"")) << replies.log[before];
    EXPECT_TRUE(replies.log[before + 1].ends_with("\" в \"" + logged + "\"")) << replies.log[before + 1];
    EXPECT_EQ(replies.log[before + 1].find(" раз)"), std::string::npos);
    // The error queue still holds each of them, up to its size.
    const std::vector<int> codes = Errors();
    EXPECT_EQ(codes.size(), 20u);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kDataOutOfRange), 19);
    EXPECT_EQ(codes.back(), kQueueOverflow);
}

}  // namespace
}  // namespace z210test
