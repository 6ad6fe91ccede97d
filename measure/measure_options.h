// The command line of Z210_Measure: every option read and checked, before any device is touched.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dac/core/dac_snapshot.h"
#include "platform/manual/manual.h"
#include "settings/measurement_kinds.h"

namespace z210::measure {

enum class OutputFormat { Table, Csv, Json };

// A value given for one channel (0-based) or, with kEveryChannel, for all of them.
inline constexpr int kEveryChannel = -1;
struct ChannelValue {
    int channel = kEveryChannel;
    int value = 0;
    bool operator==(const ChannelValue&) const = default;
};

// A generator channel as --dac1/--dac2 give it: the signal type and the texts of its panel that
// the option sets (the others stay empty and keep what the panel holds).
struct DacOption {
    int signalType = 0;
    std::string constLevel;
    std::string amplitude;
    std::string frequency;
    std::string offset;
    bool operator==(const DacOption&) const = default;
};

struct Options {
    bool list = false;
    bool help = false;     // --help, -h
    bool version = false;  // --version, -V
    bool manPage = false;  // --help-man
    std::optional<std::string> device;        // a number in the list, or a serial
    std::optional<std::string> settingsFile;
    std::optional<std::vector<int>> channels;  // 0-based, ascending, each once
    std::optional<int> connectionMode;         // 0 "se", 1 "diff"
    std::vector<ChannelValue> ranges;          // range indices, in command-line order
    std::vector<ChannelValue> types;           // parameter types, in command-line order
    std::optional<ComputationMethod> method;
    std::optional<AmplitudeType> amplitudeType;
    std::optional<double> acquisitionTime;  // s
    std::optional<double> adcRateKhz;
    std::optional<uint32_t> averaging;  // factor 1..128
    std::array<std::optional<DacOption>, 2> dac;
    std::optional<double> dacRateKhz;
    uint64_t records = 1;  // 0: until stopped
    OutputFormat format = OutputFormat::Table;
    std::optional<std::string> output;  // the file the records go to; standard output without
    bool append = false;                // add to the output file instead of replacing it
    bool operator==(const Options&) const = default;
};

// A bad command line: one line naming the option and what is wrong with it.
struct OptionError {
    std::string text;
    bool operator==(const OptionError&) const = default;
};

// Reads the arguments after the program name. Options take their value as the next argument or
// after "=" ("--rate 100", "--rate=100"); an option given twice keeps its last value, except
// --range and --type, which apply in order. -h is --help and -V --version. The generator's
// voltages keep every digit given (the DAC's resolution, not the panel's three decimals).
std::variant<Options, OptionError> ParseOptions(std::span<const std::string_view> args);

// Every option as the manual describes it, in the order --help lists them.
std::vector<manual::Item> OptionItems();

// The program's manual: the options, the output's columns, examples, files, environment, exit codes.
manual::Manual MeasureManual();

// The text of --help.
std::string UsageText();

// The text of --help-man: the manual as a man page.
std::string ManPageText();

// The text of --version: "Z210_Measure MAJOR.MINOR.PATCH" and a line feed.
std::string VersionText();

}  // namespace z210::measure
