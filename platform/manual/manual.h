// A program's manual: one description that gives both its --help text and its man page, so the
// two never say different things. Plain C++, no Qt: every program takes it, with or without a
// window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace z210::manual {

// One described thing: an option with its value, a variable, a file, an exit code, a column, a
// command, or an example's command line.
struct Item {
    std::string term;
    std::string text;  // sentences; may be empty
};

// How a section shows its items: a term with its text beside or below it, or an example (the text
// says what the command line after it does).
enum class ItemStyle { Tagged, Example };

struct Section {
    std::string helpTitle;  // in --help, followed by ":"
    std::string manTitle;   // the man page's heading, upper case
    std::string intro;      // a paragraph before the items; may be empty
    std::vector<Item> items;
    ItemStyle style = ItemStyle::Tagged;
};

// The sections every manual has, under their usual titles.
Section OptionsSection(std::vector<Item> items);
Section ExamplesSection(std::vector<Item> items);
Section EnvironmentSection(std::vector<Item> items);
Section FilesSection(std::vector<Item> items);
Section ExitStatusSection(std::vector<Item> items);

struct Manual {
    std::string name;     // the program's name, "Z210_Measure"
    std::string summary;  // one line: what the program is
    // One way of calling the program each, without its name; a "\n" continues it on the next line.
    std::vector<std::string> synopsis;
    std::vector<std::string> description;  // paragraphs
    std::vector<Section> sections;         // in the order shown
};

// An option's term: "-V, --version", "--port N".
std::string OptionTerm(std::string_view name, std::string_view shortName, std::string_view value);

// The options --help, --help-man and --version (with -h and -V), which every program answers alike.
std::vector<Item> InformationOptions();

// The variables every program reads to find its device library and the simulated bench.
std::vector<Item> DeviceLibraryEnvironment();

// The --help text: the name and summary, the synopsis, the description and the sections, wrapped
// to 80 columns; it ends with a line feed.
std::string HelpText(const Manual& manual);

// The same manual as a man page of section 1 (roff): NAME, SYNOPSIS, DESCRIPTION, then the
// sections in their order. version is the program's version for the page's footer.
std::string ManPage(const Manual& manual, std::string_view version);

// The one line --version prints: "NAME VERSION" and a line feed.
std::string VersionLine(std::string_view name, std::string_view version);

// Every option name a manual describes ("-h", "--help", ...), in the order of its options sections
// (those whose man page title ends with "OPTIONS").
std::vector<std::string> OptionNames(const Manual& manual);

// The width of a UTF-8 text on a terminal, one column per character.
size_t TextWidth(std::string_view text);

}  // namespace z210::manual
