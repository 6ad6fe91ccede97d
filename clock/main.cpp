// Z210_Clock: keeps the ADC conversion clock of a Z210 device running on its external connector
// until ESC. The optional argument is the number of the device in the printed list; -h, --help,
// -V, --version and --help-man print their text and end without touching a device.
#include <csignal>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>

#include "clock_options.h"
#include "clock_run.h"
#include "record_output.h"
#include "terminal_console.h"
#include "z210binding.h"
#include "z210version.h"

int main(int argc, char** argv) {
    const std::optional<std::string_view> argument = argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt;
    const z210clock::ProgramVersion version{z210::kVersionMajor, z210::kVersionMinor};
    if (const z210clock::ClockCommand command = z210clock::CommandOf(argument); command != z210clock::ClockCommand::Run) {
        // A reader that went away is a write error, not the end of the program.
        std::signal(SIGPIPE, SIG_IGN);
        const auto standardOutput = z210::FdOutput::StandardOutput(nullptr);
        return z210clock::PrintText(*standardOutput, z210clock::CommandText(command, version), std::cerr);
    }
    z210::TerminalConsole console;
    try {
        const std::string bindError = z210::BindApi();
        if (!bindError.empty()) {
            console.Write(bindError + "\n");
            return 1;
        }
        const int code = z210clock::RunClock(console, version, argument);
        if (const std::string failure = console.OutputFailure(); !failure.empty())
            std::cerr << "Z210_Clock: не могу записать в стандартный вывод (" << failure << ")\n";
        return code;
    } catch (const std::exception& e) {
        console.Write(std::string(e.what()) + "\n");
        return 1;
    }
}
