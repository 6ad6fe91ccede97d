// What the command line asks of Z210_Clock: -h and --help its usage, -V and --version its version,
// --help-man its man page, each printed without touching a device; any other argument (or none) a
// run, the argument read as the device's number.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "clock_run.h"
#include "manual.h"
#include "record_output.h"

namespace z210clock {

enum class ClockCommand { Run, Help, Version, Manual };

ClockCommand CommandOf(std::optional<std::string_view> argument);

// The program's manual: the device number, the options, examples, environment, exit codes.
z210::manual::Manual ClockManual();

// The usage text of -h and --help.
std::string UsageText();

// "Z210_Clock MAJOR.MINOR" and a line feed.
std::string VersionText(const ProgramVersion& version);

// What Help, Version and Manual print (nothing for Run).
std::string CommandText(ClockCommand command, const ProgramVersion& version);

// Writes a command's text to the standard output and returns the exit code: 0, also when the
// reader went away; 1 with a message on err when the output fails.
int PrintText(z210::RecordOutput& out, std::string_view text, std::ostream& err);

}  // namespace z210clock
