// A manual's --help text and man page: the layout of each, and the escapes the page needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "manual.h"

namespace {

using namespace z210::manual;

// Built to hit each layout case: a synopsis line holding a newline, whose continuation is indented
// under the program name; a paragraph that must wrap; an option term too long for the text column;
// an example; and an exit code.
Manual Sample() {
    return {
        "Prog",
        "делает одно",
        {"[--rate KHZ]", "--help\n--more"},
        {"Первый абзац.", "Второй абзац - длинный: " + std::string(30, 'x') + " " + std::string(60, 'y') + "."},
        {
            OptionsSection({{"-h, --help", "эта справка"},
                            {"--rate KHZ", "частота"},
                            {"--a-very-long-option VALUE", "текст под ключом"}}),
            ExamplesSection({{"Prog --rate 5", "Пять килогерц:"}}),
            ExitStatusSection({{"0", "готово"}}),
        },
    };
}

// Every line of a text and its widest line, in characters.
size_t WidestLine(const std::string& text) {
    // Width is measured with TextWidth, which counts characters rather than bytes ("абв" is 3), so
    // Cyrillic lines are not overcounted.
    std::istringstream lines(text);
    size_t widest = 0;
    for (std::string line; std::getline(lines, line);) widest = std::max(widest, TextWidth(line));
    return widest;
}

TEST(Manual, HelpTextLaysTheManualOut) {
    const std::string help = HelpText(Sample());
    const std::string expected =
        "Prog - делает одно\n"
        "\n"
        "  Prog [--rate KHZ]\n"
        "  Prog --help\n"
        "       --more\n"
        "\n"
        "Первый абзац.\n"
        "\n"
        "Второй абзац - длинный: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n" +
        std::string(60, 'y') + ".\n"
        "\n"
        "Ключи:\n"
        "  -h, --help  эта справка\n"
        "  --rate KHZ  частота\n"
        "  --a-very-long-option VALUE\n"
        "              текст под ключом\n"
        "\n"
        "Примеры:\n"
        "  Пять килогерц:\n"
        "    Prog --rate 5\n"
        "\n"
        "Коды завершения:\n"
        "  0  готово\n";
    EXPECT_EQ(help, expected);
}

TEST(Manual, LongTextsWrapWithinEightyColumns) {
    Manual manual = Sample();
    std::string words;
    // Sixty six-character words make 360 characters, forcing several wraps both in the description
    // and in the new option's text.
    for (int i = 0; i < 60; ++i) words += "слово ";
    manual.description.push_back(words);
    manual.sections[0].items.push_back({"--x", words});
    const std::string help = HelpText(manual);
    EXPECT_LE(WidestLine(help), 80u);
    // "--x" is padded to the same column 14, and its continuation lines start there too.
    EXPECT_NE(help.find("\n  --x         слово слово"), std::string::npos);
    EXPECT_NE(help.find("\n              слово"), std::string::npos);  // the item's text keeps its column
}

TEST(Manual, ManPageHasTheSectionsAndEscapes) {
    Manual manual = Sample();
    // A text line starting with a dot and holding a backslash must come out as "\&." and "\e", so
    // it is neither read as a request nor as an escape.
    manual.description.push_back(".начало строки и обратная \\ черта");
    const std::string page = ManPage(manual, "1.2.3");
    // The version goes into the .TH footer, hyphens become "\-", and terms and example commands
    // are set in bold with \fB...\fR.
    for (const char* part : {".TH PROG 1 \"\" \"Z210 bench tools 1.2.3\" \"User Commands\"\n",
                             ".SH NAME\nProg \\- делает одно\n", ".SH SYNOPSIS\n.nf\n\\fBProg\\fR [\\-\\-rate KHZ]\n",
                             "\\fBProg\\fR \\-\\-help\n     \\-\\-more\n.fi\n", ".SH OPTIONS\n.TP\n\\fB\\-h, \\-\\-help\\fR\nэта справка\n",
                             ".SH EXAMPLES\n.PP\nПять килогерц:\n.RS 4\n.nf\n\\fBProg \\-\\-rate 5\\fR\n.fi\n.RE\n",
                             ".SH EXIT STATUS\n.TP\n\\fB0\\fR\nготово\n", "\\&.начало строки и обратная \\e черта\n"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
    // No line of text may start with a control character unless it is a request.
    const std::set<std::string> requests{".TH", ".SH", ".TP", ".PP", ".RS", ".RE", ".nf", ".fi"};
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with('.') || line.starts_with('\'')) {
            // Any line starting with a dot or an apostrophe must begin with one of the known
            // request names; escaped text lines start with "\&" instead.
            EXPECT_TRUE(requests.count(line.substr(0, line.find(' '))) == 1) << line;
        }
}

TEST(Manual, OptionNamesAndTerms) {
    // Terms are split at ", " and their argument words dropped: "-h, --help" yields two names, and
    // "--rate KHZ" yields "--rate".
    EXPECT_EQ(OptionNames(Sample()), (std::vector<std::string>{"-h", "--help", "--rate", "--a-very-long-option"}));
    // The short name comes first, joined with ", ", and the argument follows after a space; empty
    // parts are left out.
    EXPECT_EQ(OptionTerm("--version", "-V", ""), "-V, --version");
    EXPECT_EQ(OptionTerm("--port", "", "N"), "--port N");
    EXPECT_EQ(VersionLine("Prog", "1.2.3"), "Prog 1.2.3\n");
    EXPECT_EQ(TextWidth("абв"), 3u);
    const std::vector<Item> information = InformationOptions();
    ASSERT_EQ(information.size(), 3u);
    EXPECT_EQ(information[0].term, "-V, --version");
}

}  // namespace
