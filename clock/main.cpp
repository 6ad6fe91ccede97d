// Z210_Clock: keeps the ADC conversion clock of a Z210 device running on its external connector
// until ESC. The optional argument is the number of the device in the printed list.
#include <exception>
#include <optional>
#include <string_view>

#include "clock_run.h"
#include "terminal_console.h"
#include "z210binding.h"
#include "z210version.h"

int main(int argc, char** argv) {
    z210::TerminalConsole console;
    try {
        const std::string bindError = z210::BindApi();
        if (!bindError.empty()) {
            console.Write(bindError + "\n");
            return 1;
        }
        const std::optional<std::string_view> argument =
            argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt;
        return z210clock::RunClock(console, z210clock::ProgramVersion{z210::kVersionMajor, z210::kVersionMinor},
                                   argument);
    } catch (const std::exception& e) {
        console.Write(std::string(e.what()) + "\n");
        return 1;
    }
}
