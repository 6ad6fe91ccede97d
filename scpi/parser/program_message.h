// The syntax of one program message (one line without its terminator) by the SCPI-99 rules:
// program message units separated by ";", each a header (a common command "*IDN?", or mnemonics
// joined by ":", a leading ":" starting from the root) with an optional "?" and parameters
// separated by "," after white space. Parameters are decimal numbers with an optional suffix
// ("100 mV", "1.5kHz", "1 E 1": white space around the exponent's E is allowed; a number beyond
// the double range is infinite, one below it zero), non-decimal numbers (#H1F, #Q17, #B101),
// character data (MIN, ON, DIFF), strings in single or double quotes (a doubled quote stands for
// one), arbitrary blocks (#15hello, #0 up to the end of the line), and channel lists
// ("(@1,3,5:8)"). Nothing here knows a command: which headers exist and what they take is the
// command tree's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scpi/parser/scpi_error.h"

namespace z210::scpi {

// The longest program mnemonic and character data element, in characters.
inline constexpr size_t kMaxMnemonicLength = 12;

// One node of a header: its letters upper-cased, and the number written after them (SOURce2).
struct Mnemonic {
    std::string name;
    std::optional<uint32_t> suffix;
    bool operator==(const Mnemonic&) const = default;
};

enum class DataKind { Decimal, Character, String, ChannelList, Block };

// A range of a channel list as written: first and last channel (equal for a single channel).
// Numbers beyond 999999999 are kept as kChannelNumberCap; the digits as written say which.
inline constexpr int kChannelNumberCap = 1000000000;
struct ChannelRange {
    int first = 0;
    int last = 0;
    std::string firstDigits = {};
    std::string lastDigits = {};
    bool operator==(const ChannelRange&) const = default;
};

struct Parameter {
    DataKind kind = DataKind::Decimal;
    double number = 0.0;                 // Decimal
    std::string suffix;                  // Decimal: the suffix as written, upper-cased ("MV", "KHZ")
    std::string text;                    // Character: upper-cased; String, Block: its bytes
    std::vector<ChannelRange> channels;  // ChannelList, in the order written
    bool operator==(const Parameter&) const = default;
};

struct ProgramUnit {
    bool common = false;  // "*" command: header holds its one mnemonic, without the "*"
    bool rooted = false;  // the header started with ":"
    std::vector<Mnemonic> header;
    bool query = false;
    std::vector<Parameter> parameters;
    bool operator==(const ProgramUnit&) const = default;
};

// The units read before the first error, and the error, if any. Nothing after an error is read:
// where the next unit would start cannot be trusted.
struct ProgramMessage {
    std::vector<ProgramUnit> units;
    std::optional<Error> error;
};

ProgramMessage ParseProgramMessage(std::string_view line);

}  // namespace z210::scpi
