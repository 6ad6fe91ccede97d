// libFuzzer target: Z210_Measure's command line. The input is the arguments after the program
// name, separated by NUL bytes. Beyond crashes and undefined behaviour, accepted options must hold
// what the parser promises the run.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "decimal_text.h"
#include "measure_options.h"

namespace {

using z210::measure::ChannelValue;
using z210::measure::DacOption;
using z210::measure::kEveryChannel;
using z210::measure::Options;

// Aborting makes libFuzzer record the input as a crash, so any broken promise is reported the same
// way a real fault is.
void Require(bool holds) {
    if (!holds) std::abort();
}

// An absent value passes; a present one must be finite and above 0, so NaN, infinities, 0 and
// negatives all fail.
bool PositiveFinite(const std::optional<double>& value) { return !value || (std::isfinite(*value) && *value > 0); }

// Each entry's channel is kEveryChannel or 0..31, and its value lies in 0..lastValue inclusive.
void CheckPerChannel(const std::vector<ChannelValue>& values, int lastValue) {
    for (const ChannelValue& v : values)
        Require((v.channel == kEveryChannel || (v.channel >= 0 && v.channel < 32)) && v.value >= 0 && v.value <= lastValue);
}

// A generator text the option set is a number with three decimals, as the panel keeps it.
void CheckVoltText(const std::string& text) {
    // The text must read back as a number no further than 5 from zero, so "5.000" and "-5.000"
    // pass.
    const std::optional<double> value = z210::FieldNumber(text);
    Require(value.has_value() && std::fabs(*value) <= 5.0);
}

void CheckDac(const std::optional<DacOption>& dac) {
    if (!dac) return;
    // A non-empty constant level is the only text checked; otherwise all three sine texts are.
    if (!dac->constLevel.empty()) {
        CheckVoltText(dac->constLevel);
    } else {
        CheckVoltText(dac->amplitude);
        CheckVoltText(dac->offset);
        // The frequency only has to read as a number; no range is required of it here.
        Require(z210::FieldNumber(dac->frequency).has_value());
    }
}

void CheckOptions(const Options& options) {
    if (options.channels) {
        Require(!options.channels->empty());
        for (size_t i = 0; i < options.channels->size(); ++i) {
            const int channel = (*options.channels)[i];
            // Strictly increasing order rules out duplicates as well as unsorted lists: {3, 3}
            // fails at i = 1.
            Require(channel >= 0 && channel < 32 && (i == 0 || (*options.channels)[i - 1] < channel));
        }
    }
    Require(!options.connectionMode || *options.connectionMode == 0 || *options.connectionMode == 1);
    // Ranges may go up to 5 and parameter types up to 2, per channel or for every channel.
    CheckPerChannel(options.ranges, 5);
    CheckPerChannel(options.types, 2);
    Require(PositiveFinite(options.acquisitionTime) && PositiveFinite(options.adcRateKhz) &&
            PositiveFinite(options.dacRateKhz));
    Require(!options.averaging || (*options.averaging >= 1 && *options.averaging <= 128));
    for (const auto& dac : options.dac) CheckDac(dac);
    Require(!options.settingsFile || !options.settingsFile->empty());
    Require(!options.output || !options.output->empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    // `<=` also pushes the piece after the last NUL. "a\0b" gives {"a", "b"}, and "a\0" gives
    // {"a", ""}. When no NUL is left, find gives npos, which min clamps to the size.
    for (size_t from = 0; from <= input.size();) {
        const size_t end = std::min(input.find('\0', from), input.size());
        args.push_back(input.substr(from, end - from));
        from = end + 1;
    }
    // Empty input would otherwise yield one empty argument; clearing makes it mean no arguments at
    // all.
    if (input.empty()) args.clear();
    const auto result = z210::measure::ParseOptions(args);
    // Either the options hold every promise, or the refusal carries a non-empty text.
    if (const auto* options = std::get_if<Options>(&result))
        CheckOptions(*options);
    else
        Require(!std::get<z210::measure::OptionError>(result).text.empty());
    return 0;
}
