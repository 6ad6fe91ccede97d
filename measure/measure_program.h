// Z210_Measure from its arguments to its exit code, behind the standard streams it is given.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "record_output.h"
#include "stop_signals.h"

namespace z210::measure {

struct Console {
    std::ostream& out;
    std::ostream& err;
    bool outIsTerminal = false;
    bool errIsTerminal = false;
    // The standard output as everything written to it goes (whole texts, a closed reader told
    // apart, a stop request heeded); null: `out` as a StreamOutput.
    RecordOutput* standardOutput = nullptr;
};

// Reads the options and the settings, binds the device library and lists the devices or
// measures. Everything that can be checked without a device is checked first: a bad option, a
// settings file that cannot be read or holds no settings of Z210_Metr.ini or generator values
// outside the panel's limits, an output file that could not be written, or a set-up without a
// channel is one line on err and exit code 2; nothing is written to the output file yet. The
// progress goes to err only when it is a terminal and the records do not go to the same
// terminal. Exit codes as RunMeasurement says (1 also when the library cannot be bound); --help
// and --version give 0, --list as ListDevices says; a text that cannot be written to the standard output
// gives 1 with a message (a reader that went away: 0, quietly).
int RunProgram(std::span<const std::string_view> args, const Console& console, StopRequest& stop);

}  // namespace z210::measure
