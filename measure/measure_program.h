// Z210_Measure from its arguments to its exit code, behind the standard streams it is given.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "stop_signals.h"

namespace z210::measure {

struct Console {
    std::ostream& out;
    std::ostream& err;
    bool outIsTerminal = false;
    bool errIsTerminal = false;
};

// Reads the options and the settings, opens the output file, binds the device library and lists
// the devices or measures.
// Everything that can be checked without a device is checked first: a bad option, an unreadable
// settings file, an output file that cannot be written or a set-up without a channel is one line
// on err and exit code 2. The progress goes to err only when it is a terminal and the records do
// not go to the same terminal. Exit codes as RunMeasurement says (1 also when the library cannot
// be bound); --help gives 0, --list as ListDevices says.
int RunProgram(std::span<const std::string_view> args, const Console& console, StopRequest& stop);

}  // namespace z210::measure
