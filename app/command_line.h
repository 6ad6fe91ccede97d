// Z210_Metr's own command-line options, answered before any window or display is needed:
// -V/--version, -h/--help and --help-man. Qt's own options (for example -platform) go on to Qt;
// anything else is refused.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "manual.h"

namespace z210 {

enum class InfoRequest { None, Version, Help, Manual };

// The first of -V, --version, -h, --help and --help-man among args (the program's arguments after
// its name).
InfoRequest FindInfoRequest(std::span<const std::string_view> args);

// What is wrong with a command line without an information request: an argument that is neither
// one of Qt's options (with its value) nor ours, as one line with a hint; nothing when all is well.
std::optional<std::string> CommandLineProblem(std::span<const std::string_view> args);

// "MAJOR.MINOR.PATCH" of the build.
std::string VersionNumber();

// "Z210_Metr MAJOR.MINOR.PATCH", without a line end.
std::string VersionLine();

// The program's manual: its options and Qt's, the settings file, environment, exit codes.
manual::Manual MetrManual();

// The usage text of --help, ending with the settings file the program would use now.
std::string HelpText(const std::string& settingsPath);

// The text a request prints (empty for None); settingsPath is shown by --help.
std::string InfoText(InfoRequest request, const std::string& settingsPath);

}  // namespace z210
