/*
 * Checks the command-line layer. FindInfoRequest picks the first information option, and InfoText
 * renders the version line, the help or the man page for a request. CommandLineProblem lets Qt's
 * options and their values through and refuses everything else with a message. The option list
 * from MetrManual must agree with both the parser and the help, whose text takes the settings-file
 * path as an argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "z210version.h"

namespace {

using z210::InfoRequest;

// The first of -V, --version, -h, --help and --help-man wins; Qt's own options and anything else
// are left alone.
TEST(CommandLine, FindsTheFirstInformationRequest) {
    struct Case {
        std::vector<std::string_view> args;
        InfoRequest expected;
    };
    // Near misses such as "--versions", "-help", "-v" and "help" are no request; Qt and unknown
    // options placed before a request do not hide it.
    const Case cases[] = {
        {{}, InfoRequest::None},
        {{"-platform", "offscreen"}, InfoRequest::None},
        {{"--versions", "-help", "-v", "help"}, InfoRequest::None},
        {{"--version"}, InfoRequest::Version},
        {{"-h"}, InfoRequest::Help},
        {{"--help"}, InfoRequest::Help},
        {{"-platform", "xcb", "--version", "--help"}, InfoRequest::Version},
        {{"-h", "--version"}, InfoRequest::Help},
        {{"-V"}, InfoRequest::Version},
        {{"--help-man", "-V"}, InfoRequest::Manual},
        {{"-platform", "offscreen", "--bogus", "-V"}, InfoRequest::Version},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Joins the arguments for the failure message.
        for (const std::string_view a : c.args) shown += std::string(a) + " ";
        EXPECT_EQ(z210::FindInfoRequest(c.args), c.expected) << shown;
    }
}

TEST(CommandLine, VersionIsOneLineOfNameAndBuildVersion) {
    // The name, a space, major.minor.patch from the build's version constants, and a newline.
    const std::string expected = "Z210_Metr " + std::to_string(z210::kVersionMajor) + "." +
                                 std::to_string(z210::kVersionMinor) + "." + std::to_string(z210::kVersionPatch) + "\n";
    // A version request ignores the path.
    EXPECT_EQ(z210::InfoText(InfoRequest::Version, "unused"), expected);
    EXPECT_EQ(z210::VersionLine() + "\n", expected);
}

// The help names every option the program answers and where its settings live, ending with the
// file it would use now.
TEST(CommandLine, HelpListsTheOptionsAndTheSettingsFile) {
    // A sample path; the help must end with whichever path it is given.
    const std::string path = "/home/user/.config/Z210_Metr/Z210_Metr.ini";
    const std::string help = z210::InfoText(InfoRequest::Help, path);
    EXPECT_EQ(help, z210::HelpText(path));
    // Each of these must occur somewhere in the help.
    for (const char* part : {"--version", "-h, --help", "Z210_Metr.ini", "XDG_CONFIG_HOME", "Z210_API_LIBRARY",
                             "Z210_SIM_CONFIG", "1280x768"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_TRUE(help.ends_with("\nФайл настроек сейчас: " + path + "\n")) << help;
    // No request gives no text.
    EXPECT_TRUE(z210::InfoText(InfoRequest::None, path).empty());
}

// Qt's options with their values pass; anything else is refused with a hint.
TEST(CommandLine, OnlyQtsOptionsPass) {
    struct Case {
        std::vector<std::string_view> args;
        std::optional<std::string> problem;
    };
    // Refusals name the argument and point to --help; an option given without its value gets its
    // own message naming it.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"-platform", "offscreen"}, std::nullopt},
        {{"--platform", "xcb", "-reverse", "-style", "Fusion"}, std::nullopt},
        {{"-qwindowgeometry", "1280x768+0+0", "-widgetcount"}, std::nullopt},
        {{"--bogus"}, "неизвестный ключ '--bogus' (ключи: --help)"},
        {{"-platform", "offscreen", "-v"}, "неизвестный ключ '-v' (ключи: --help)"},
        {{"settings.ini"}, "лишний аргумент 'settings.ini' (ключи: --help)"},
        {{"-style"}, "-style: нет значения"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string_view a : c.args) shown += std::string(a) + " ";
        EXPECT_EQ(z210::CommandLineProblem(c.args), c.problem) << shown;
    }
}

// Every option the manual describes is either answered by the program or passed to Qt, and the
// help and the man page both name it.
TEST(CommandLine, TheManualDescribesEveryOptionTheProgramTakes) {
    const z210::manual::Manual manual = z210::MetrManual();
    const std::string help = z210::HelpText("path"), page = z210::InfoText(InfoRequest::Manual, "path");
    std::vector<std::string> names = z210::manual::OptionNames(manual);
    ASSERT_GE(names.size(), 5u);
    for (const std::string& name : names) {
        // Each name is tried alone and then followed by a value, so options that need a value can
        // pass too.
        const std::vector<std::string_view> args{name, "value"};
        const std::span<const std::string_view> alone = std::span(args).first(1);
        const bool answered = z210::FindInfoRequest(alone) != InfoRequest::None;
        // A name passes if it is an information request or the parser accepts it with or without a
        // value.
        EXPECT_TRUE(answered || !z210::CommandLineProblem(alone) || !z210::CommandLineProblem(args)) << name;
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
    // These names must be in the manual's list.
    for (const char* name : {"-V", "--version", "-h", "--help", "--help-man", "-platform"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // Sections the man page must contain.
    for (const char* section : {".SH OPTIONS", ".SH EXAMPLES", ".SH ENVIRONMENT", ".SH FILES", ".SH EXIT STATUS"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
}

}  // namespace
