/*
 * Turns the argument list into an exit code, checking everything that needs no device before the
 * device library is bound. RunProgram parses the options and answers --help, --version and
 * --help-man with text alone; --list binds the library and lists the devices. Otherwise it builds
 * a configuration from the defaults or the settings file, lays the options over it, and checks the
 * settings file's generator values and the output file. Only then does it bind the library and
 * hand the set-up to RunMeasurement.
 */
#include "measure_program.h"

#include <variant>

#include "instrument/dac_limits.h"
#include "device_listing.h"
#include "measure_options.h"
#include "measure_run.h"
#include "instrument/config_settings.h"
#include "setup_overrides.h"
#include "z210binding.h"

namespace z210::measure {

namespace {

// Every refusal of the command line goes through here, so each message carries the program's
// prefix and the exit code is always kExitBadCommandLine.
int BadCommandLine(const Console& console, const std::string& text) {
    console.err << "Z210_Measure: " << text << "\n";
    return kExitBadCommandLine;
}

// Binds the device library; says why not when it cannot be bound.
bool Bound(const Console& console) {
    // BindApi reports success with an empty string; any other text is the reason, printed once
    // here.
    const std::string error = BindApi();
    if (!error.empty()) console.err << "Z210_Measure: " << error << "\n";
    return error.empty();
}

// The exit code of a text written to the standard output: 0 also when its reader went away.
int Written(const Console& console, const WriteOutcome& outcome, const StopRequest& stop) {
    // Written and Closed both give 0, so a reader that stops reading early does not make the text
    // a failure; Stopped gives kExitSignalBase plus the signal, e.g. signal 2 exits with 130.
    switch (outcome.end) {
        case WriteEnd::Written:
        case WriteEnd::Closed: return 0;
        case WriteEnd::Stopped: return kExitSignalBase + stop.signal.load();
        case WriteEnd::Failed: break;
    }
    console.err << "Z210_Measure: не могу записать в стандартный вывод (" << outcome.reason << ")\n";
    return kExitFailed;
}

// The generator channels of the settings file that take part and that no option replaced, held
// to the panel's limits as typed values are: what is out of them, or nothing.
std::optional<std::string> SettingsDacProblem(const InstrumentConfig& setup, const Options& options) {
    // With the generator off in the set-up, no channel's values matter and nothing is checked.
    if (!setup.dacEnabled) return std::nullopt;
    for (size_t c = 0; c < setup.dac.size(); ++c) {
        // Channels replaced by --dac1/--dac2 and channels switched off are skipped, so only values
        // the configuration itself holds are checked; the first channel out of limits is reported,
        // numbered from 1.
        if (options.dac[c] || !setup.dac[c].enabled) continue;
        if (const std::optional<std::string> problem = DacLimitProblem(setup.dac[c])) return "ЦАП " + std::to_string(c + 1) + ": " + *problem;
    }
    return std::nullopt;
}

}  // namespace

int RunProgram(std::span<const std::string_view> args, const Console& console, StopRequest& stop) {
    StreamOutput streamOutput(console.out);
    // A Console that brings its own RecordOutput is used as it is; otherwise the local
    // streamOutput wraps console.out for the whole call.
    RecordOutput& standardOutput = console.standardOutput ? *console.standardOutput : streamOutput;
    const std::variant<Options, OptionError> parsed = ParseOptions(args);
    if (const auto* error = std::get_if<OptionError>(&parsed)) return BadCommandLine(console, error->text);
    const Options& options = std::get<Options>(parsed);
    // Help, version and manual are checked in this order, so with several given only the first
    // text is written, and none of them binds the library.
    if (options.help) return Written(console, standardOutput.Write(UsageText()), stop);
    if (options.version) return Written(console, standardOutput.Write(VersionText()), stop);
    if (options.manPage) return Written(console, standardOutput.Write(ManPageText()), stop);
    if (options.list) {
        if (!Bound(console)) return kExitFailed;
        std::string lines;
        // A failed listing's code wins over the write's; the write's code counts only when the
        // listing succeeded.
        const int code = ListDevices(lines, console.err);
        const int written = Written(console, standardOutput.Write(lines), stop);
        return code != 0 ? code : written;
    }

    // A file that cannot be read replaces base with its problem text and returns at once, so the
    // get below always finds a configuration.
    std::variant<InstrumentConfig, std::string> base = DefaultConfig();
    if (options.settingsFile) {
        base = ReadConfigFile(*options.settingsFile);
        if (const auto* problem = std::get_if<std::string>(&base)) return BadCommandLine(console, "--settings: " + *problem);
    }
    const std::variant<InstrumentConfig, OptionError> setup = ApplyOptions(std::get<InstrumentConfig>(base), options);
    if (const auto* error = std::get_if<OptionError>(&setup)) return BadCommandLine(console, error->text);
    // A generator value outside the limits is refused only when a settings file was given, and the
    // message names that file.
    if (const std::optional<std::string> problem = SettingsDacProblem(std::get<InstrumentConfig>(setup), options);
        problem && options.settingsFile)
        return BadCommandLine(console, "--settings: '" + *options.settingsFile + "': " + *problem);

    std::string reason;
    // Only checks that the file can be opened; nothing is written to it here, so a run refused
    // later leaves it as it was.
    if (options.output && !FdOutput::CanOpenFile(*options.output, reason))
        return BadCommandLine(console, "--output: не могу создать файл '" + *options.output + "' (" + reason + ")");
    // Progress goes to err only when err is a terminal and the records are not on a terminal as
    // well, so the progress line never mixes into a table shown on screen.
    const bool recordsOnTerminal = !options.output && console.outIsTerminal;
    const RunStreams streams{standardOutput, console.err, console.errIsTerminal && !recordsOnTerminal ? &console.err : nullptr};
    const RunRequest request{options.device, options.dac[0] || options.dac[1], options.records, options.format,
                             options.output, options.append, options.acquisitionTime.has_value()};
    // Binding comes last, so every check above runs without the device library.
    if (!Bound(console)) return kExitFailed;
    return RunMeasurement(std::get<InstrumentConfig>(setup), request, streams, stop);
}

}  // namespace z210::measure
