#include "measure_program.h"

#include <fstream>
#include <variant>

#include "device_list.h"
#include "measure_options.h"
#include "measure_run.h"
#include "settings_setup.h"
#include "setup_overrides.h"
#include "z210binding.h"

namespace z210::measure {

namespace {

int BadCommandLine(const Console& console, const std::string& text) {
    console.err << "Z210_Measure: " << text << "\n";
    return kExitBadCommandLine;
}

// Binds the device library; says why not when it cannot be bound.
bool Bound(const Console& console) {
    const std::string error = BindApi();
    if (!error.empty()) console.err << "Z210_Measure: " << error << "\n";
    return error.empty();
}

}  // namespace

int RunProgram(std::span<const std::string_view> args, const Console& console, StopRequest& stop) {
    const std::variant<Options, OptionError> parsed = ParseOptions(args);
    if (const auto* error = std::get_if<OptionError>(&parsed)) return BadCommandLine(console, error->text);
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        console.out << UsageText() << std::flush;
        return 0;
    }
    if (options.list) return Bound(console) ? ListDevices(console.out, console.err) : kExitFailed;

    std::optional<MeasureSetup> base = DefaultSetup();
    if (options.settingsFile) {
        base = ReadSetupFile(*options.settingsFile);
        if (!base) return BadCommandLine(console, "--settings: не могу прочитать файл '" + *options.settingsFile + "'");
    }
    const std::variant<MeasureSetup, OptionError> setup = ApplyOptions(*base, options);
    if (const auto* error = std::get_if<OptionError>(&setup)) return BadCommandLine(console, error->text);

    std::ofstream file;
    if (options.output) {
        file.open(*options.output, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!file) return BadCommandLine(console, "--output: не могу создать файл '" + *options.output + "'");
    }
    std::ostream& out = options.output ? file : console.out;
    const bool recordsOnTerminal = !options.output && console.outIsTerminal;
    const RunStreams streams{out, options.output ? "'" + *options.output + "'" : "стандартный вывод", console.err,
                             console.errIsTerminal && !recordsOnTerminal ? &console.err : nullptr};
    const RunRequest request{options.device, options.dac[0] || options.dac[1], options.records, options.format};
    if (!Bound(console)) return kExitFailed;
    return RunMeasurement(std::get<MeasureSetup>(setup), request, streams, stop);
}

}  // namespace z210::measure
