// Z210_Metr's own command-line options, answered before any window or display is needed:
// --version and -h/--help. Every other argument is left to Qt (for example -platform).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace z210 {

enum class InfoRequest { None, Version, Help };

// The first of --version, -h and --help among args (the program's arguments after its name).
InfoRequest FindInfoRequest(std::span<const std::string_view> args);

// "MAJOR.MINOR.PATCH" of the build.
std::string VersionNumber();

// "Z210_Metr MAJOR.MINOR.PATCH", without a line end.
std::string VersionLine();

// The usage text of --help, ending with a line end.
std::string_view HelpText();

// The text a request prints (empty for None).
std::string InfoText(InfoRequest request);

}  // namespace z210
