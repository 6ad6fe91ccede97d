// Z210_Scpi's manual: every option described is taken and named, every command of the tree listed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scpi/commands/command_tree.h"
#include "scpi/server/server_options.h"

namespace {

using namespace z210::scpi;

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

TEST(ServerManual, EveryOptionDescribedIsTakenAndNamedInHelpAndPage) {
    const std::map<std::string, std::string> values{
        {"--device", "1"}, {"--settings", "a.ini"}, {"--listen", "::1"}, {"--port", "5026"}, {"--idle", "60"}, {"--vxi11-port", "1024"}};
    const std::string help = ServerUsageText(), page = ServerManPage();
    const std::vector<std::string> names = z210::manual::OptionNames(ServerManual());
    ASSERT_GE(names.size(), 9u);
    for (const std::string& name : names) {
        std::vector<std::string_view> args{name};
        if (const auto value = values.find(name); value != values.end()) args.push_back(value->second);
        EXPECT_TRUE(std::holds_alternative<ServerOptions>(ParseServerOptions(args))) << name;
        EXPECT_NE(help.find(name), std::string::npos) << name;
        EXPECT_NE(page.find(Escaped(name)), std::string::npos) << name;
    }
    for (const char* section : {".SH OPTIONS", ".SH COMMANDS", ".SH EXAMPLES", ".SH ENVIRONMENT", ".SH FILES",
                                ".SH EXIT STATUS"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
}

// Each header of the tree appears with the forms it has: "HEADER" for a set form, "HEADER?" for a
// query form, both on one line when it has both.
TEST(ServerManual, TheCommandListIsTheTree) {
    const std::string help = ServerUsageText();
    for (const TreeEntry& entry : CommandTree()) {
        std::string header;
        for (const char c : entry.pattern) header += c == '#' ? std::string("[n]") : std::string(1, c);
        std::string expected = "\n  ";
        if (entry.set) expected += header + (entry.query ? ", " : "");
        if (entry.query) expected += header + "?";
        EXPECT_NE(help.find(expected + "\n"), std::string::npos) << expected;
    }
}

}  // namespace
