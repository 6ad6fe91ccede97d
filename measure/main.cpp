// Z210_Measure: the multimeter and the generator of Z210_Metr from the command line.
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "measure_program.h"
#include "record_output.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
    // stop is declared before the try, so it is still alive for the signals object and the output
    // writer built inside it.
    z210::StopRequest stop;
    try {
        const z210::StopSignals signals(stop);
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        // The standard output writer is given a pointer to stop.raised, so its writes can see a
        // raised stop.
        const std::unique_ptr<z210::FdOutput> standardOutput = z210::FdOutput::StandardOutput(&stop.raised);
        const z210::measure::Console console{std::cout, std::cerr, z210::StandardOutputIsTerminal(),
                                             z210::StandardErrorIsTerminal(), standardOutput.get()};
        return z210::measure::RunProgram(args, console, stop);
    } catch (const std::exception& e) {
        std::cerr << "Z210_Measure: " << e.what() << "\n";
        return 1;
    }
}
