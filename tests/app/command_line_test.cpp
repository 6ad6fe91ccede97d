#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "z210version.h"

namespace {

using z210::InfoRequest;

// The first of --version, -h and --help wins; Qt's own options and anything else are left alone.
TEST(CommandLine, FindsTheFirstInformationRequest) {
    struct Case {
        std::vector<std::string_view> args;
        InfoRequest expected;
    };
    const Case cases[] = {
        {{}, InfoRequest::None},
        {{"-platform", "offscreen"}, InfoRequest::None},
        {{"--versions", "-help", "-v", "help"}, InfoRequest::None},
        {{"--version"}, InfoRequest::Version},
        {{"-h"}, InfoRequest::Help},
        {{"--help"}, InfoRequest::Help},
        {{"-platform", "xcb", "--version", "--help"}, InfoRequest::Version},
        {{"-h", "--version"}, InfoRequest::Help},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string_view a : c.args) shown += std::string(a) + " ";
        EXPECT_EQ(z210::FindInfoRequest(c.args), c.expected) << shown;
    }
}

TEST(CommandLine, VersionIsOneLineOfNameAndBuildVersion) {
    const std::string expected = "Z210_Metr " + std::to_string(z210::kVersionMajor) + "." +
                                 std::to_string(z210::kVersionMinor) + "." + std::to_string(z210::kVersionPatch) + "\n";
    EXPECT_EQ(z210::InfoText(InfoRequest::Version), expected);
    EXPECT_EQ(z210::VersionLine() + "\n", expected);
}

// The help names every option the program answers and where its settings live.
TEST(CommandLine, HelpListsTheOptionsAndTheSettingsFile) {
    const std::string help = z210::InfoText(InfoRequest::Help);
    EXPECT_EQ(help, std::string(z210::HelpText()));
    for (const char* part : {"--version", "-h, --help", "Z210_Metr.ini", "XDG_CONFIG_HOME", "Z210_API_LIBRARY",
                             "Z210_SIM_CONFIG", "1280x768"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_EQ(help.back(), '\n');
    EXPECT_TRUE(z210::InfoText(InfoRequest::None).empty());
}

}  // namespace
