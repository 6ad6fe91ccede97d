/*
 * Reads a bench configuration in two passes. The first pass cuts comments, blank lines and
 * surrounding blanks, and groups each 'key = value' line under the section above it, keeping its
 * line number. The second pass applies every [bench] section first, so the device counts are
 * known. It then builds that many default boards and modules, lays the [board N] and [module N]
 * keys over them and turns each [fault ...] section into a fault rule. Every check goes through
 * Parser::Fail, which keeps only the first message. The caller's bench is replaced only when every
 * section has passed and no serial repeats.
 */
#include "sim_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace z210sim {

namespace {

// Bounds of the bench: more devices than the tools list (they refuse a 17th), buffers up to what
// a real device could hold, a speed whose clock arithmetic stays far from overflowing, and
// signal levels that stay finite when summed.
constexpr int kMostDevicesOfAKind = 64;
// The buffer bounds in words: 1,024 at least and 1u << 28 = 268,435,456 at most, for both the ADC
// buffer and the DAC FIFO.
constexpr uint32_t kFewestBufferWords = 1024;
constexpr uint32_t kMostBufferWords = 1u << 28;
// Speed is device time per real time, so 1e-3 runs a thousand times slower than real time and 1e3
// a thousand times faster; 0 is accepted separately as unpaced.
constexpr double kSlowestSpeed = 1e-3;
constexpr double kFastestSpeed = 1e3;
// Applies to each single level, amplitude or sigma, not to their sum on an input.
constexpr double kLargestVolts = 1e3;

// Strips only spaces, tabs and carriage returns, so CRLF files read in binary lose their '\r';
// text of blanks alone gives an empty string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string text) {
    // The character goes through unsigned char because std::tolower is undefined for negative char
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Splits on any run of whitespace, so repeated blanks never produce empty words.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// The whole text must be one number: from_chars takes no leading blanks or '+', trailing
// characters fail the ptr == end test, and "inf" or "nan" parse but are refused by isfinite.
bool ToNumber(const std::string& text, double* value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end && std::isfinite(*value);
}

// Decimal only; a value outside Integer's range gives an error code and fails, and a '-' is
// refused for unsigned types, so "-1" never becomes a large unsigned count.
template <class Integer>
bool ToInteger(const std::string& text, Integer* value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end;
}

// One bracketed section in file order; keyLines runs parallel to keys, index for index, so each
// value can be blamed on its own line.
struct Section {
    std::string name;  // lower case, blanks folded
    int line = 0;
    std::vector<std::pair<std::string, std::string>> keys;  // key (lower case), value
    std::vector<int> keyLines;
};

// Every check returns true on success, or records an error through Fail and returns false, which
// lets the checks chain as 'parse(...) || Fail(...)' and stop at the first false.
class Parser {
public:
    std::string error;

    // Keeps the first message only, so a later failure cannot hide the one that stopped the parse;
    // it always returns false so callers can return it directly.
    bool Fail(int line, const std::string& message) {
        if (error.empty()) error = "line " + std::to_string(line) + ": " + message;
        return false;
    }

    // Case-insensitive: "Yes", "ON" and "1" all mean true, while the error quotes the value as
    // written.
    bool Bool(int line, const std::string& value, bool* out) {
        const std::string v = Lower(value);
        if (v == "1" || v == "yes" || v == "true" || v == "on") return *out = true, true;
        if (v == "0" || v == "no" || v == "false" || v == "off") return *out = false, true;
        return Fail(line, "expected yes or no, found '" + value + "'");
    }

    bool Number(int line, const std::string& value, double* out) {
        return ToNumber(value, out) || Fail(line, "expected a number, found '" + value + "'");
    }

    template <class Integer>
    bool Integral(int line, const std::string& value, Integer* out) {
        return ToInteger(value, out) || Fail(line, "expected a whole number, found '" + value + "'");
    }

    template <class Integer>
    bool Bounded(int line, const std::string& key, const std::string& value, Integer lowest, Integer highest,
                 Integer* out) {
        // out is written only after both the parse and the range test pass, so a refused value
        // leaves the default in place.
        Integer number{};
        if (!Integral(line, value, &number)) return false;
        if (number < lowest || number > highest)
            return Fail(line, key + " must be from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                                  ", found " + value);
        *out = number;
        return true;
    }

    bool Speed(int line, const std::string& value, double* out) {
        double speed = 0;
        if (!Number(line, value, &speed)) return false;
        // NaN cannot reach this test because ToNumber refuses it; negative values and, for
        // example, 0.0005 fail, while exactly 0 selects unpaced time.
        if (speed != 0 && !(speed >= kSlowestSpeed && speed <= kFastestSpeed))
            return Fail(line, "speed must be 0 (unpaced) or from 0.001 to 1000, found " + value);
        *out = speed;
        return true;
    }

    // A level, amplitude or sigma in volts.
    bool Volts(int line, const std::string& text, double* out) {
        // The text is parsed first and then range-checked, so "1e4" fails with the volts message,
        // not the number message.
        if (!Number(line, text, out)) return false;
        return std::abs(*out) <= kLargestVolts || Fail(line, "volts must be from -1000 to 1000, found " + text);
    }

    bool Pair(int line, const std::string& value, Z210_COEF* out) {
        // Exactly two words, the offset first and the scale second, e.g. "1500 1.0007".
        const auto words = Words(value);
        if (words.size() != 2 || !ToNumber(words[0], &out->Offset) || !ToNumber(words[1], &out->Scale))
            return Fail(line, "expected 'OFFSET SCALE', found '" + value + "'");
        return true;
    }

    bool FirmwareText(int line, const std::string& value, Firmware* out) {
        unsigned parts[3] = {0, 0, 0};
        int count = 0;
        std::istringstream stream(value);
        for (std::string part; std::getline(stream, part, '.');) {
            if (count == 3 || !ToInteger(part, &parts[count]) || parts[count] > 255)
                return Fail(line, "expected a firmware version such as 1.5 or 1.2.3, found '" + value + "'");
            ++count;
        }
        if (count < 2) return Fail(line, "expected a firmware version such as 1.5 or 1.2.3, found '" + value + "'");
        *out = Firmware{uint8_t(parts[0]), uint8_t(parts[1]), uint8_t(parts[2])};
        return true;
    }

    // Terms joined by " + ": a number, "sine AMP HZ [PHASE]", "noise SIGMA", "dac1", "dac2", "none";
    // or "counter [FIRST]" alone.
    bool Source(int line, const std::string& value, InputSource* out) {
        // Clearing first makes an inputN key replace the default wiring, and a repeated key for
        // the same input replace the earlier one, rather than add to it.
        out->terms.clear();
        const auto words = Words(value);
        for (size_t i = 0; i < words.size();) {
            std::vector<std::string> term;
            while (i < words.size() && words[i] != "+") term.push_back(Lower(words[i++]));
            ++i;  // the "+"
            if (term.empty()) return Fail(line, "empty term in '" + value + "'");
            SignalTerm t;
            double number = 0;
            if (term.size() == 1 && (term[0] == "dac1" || term[0] == "dac2")) {
                t.kind = SignalTerm::Kind::Dac;
                t.dacChannel = term[0] == "dac1" ? 0 : 1;
            } else if (term.size() == 1 && term[0] == "none") {
                continue;
            } else if (term.size() == 1 && ToNumber(term[0], &number)) {
                if (!Volts(line, term[0], &t.value)) return false;
            } else if (term[0] == "sine" && (term.size() == 3 || term.size() == 4)) {
                t.kind = SignalTerm::Kind::Sine;
                if (!Volts(line, term[1], &t.value) || !Number(line, term[2], &t.frequencyHz) ||
                    (term.size() == 4 && !Number(line, term[3], &t.phaseDeg)))
                    return false;
            } else if (term[0] == "noise" && term.size() == 2) {
                t.kind = SignalTerm::Kind::Noise;
                if (!Volts(line, term[1], &t.value)) return false;
            } else if (term[0] == "counter" && term.size() <= 2) {
                t.kind = SignalTerm::Kind::Counter;
                int64_t start = 0;
                if (term.size() == 2 && !Bounded(line, std::string("a counter's first code"), term[1], int64_t{0},
                                                 kCounterCodes - 1, &start))
                    return false;
                t.value = static_cast<double>(start);
            } else {
                return Fail(line, "unknown signal term in '" + value + "'");
            }
            out->terms.push_back(t);
        }
        // A counter term must be the only stored term, so "counter 5 + 0.1" fails, while "counter
        // + none" passes because "none" is never stored.
        const bool counts = std::any_of(out->terms.begin(), out->terms.end(),
                                        [](const SignalTerm& t) { return t.kind == SignalTerm::Kind::Counter; });
        return !counts || out->terms.size() == 1 || Fail(line, "a counter input carries no other term: '" + value + "'");
    }

    // Keys apply in order, a repeated key overwriting the earlier value; board and module counts
    // go to the caller's variables because devices are built only after every [bench] section has
    // been read.
    bool Bench(const Section& s, BenchSetup& bench, int* boards, int* modules) {
        for (size_t i = 0; i < s.keys.size(); ++i) {
            const auto& [key, value] = s.keys[i];
            const int line = s.keyLines[i];
            bool ok = true;
            if (key == "speed") {
                ok = Speed(line, value, &bench.speed);
            } else if (key == "boards" || key == "modules") {
                // Each count is from 0 to 64; the conditional picks which variable the key writes.
                ok = Bounded(line, key, value, 0, kMostDevicesOfAKind, key == "boards" ? boards : modules);
            } else if (key == "adc_buffer_words") {
                ok = Bounded(line, key, value, kFewestBufferWords, kMostBufferWords, &bench.adcBufferWords);
            } else if (key == "dac_fifo_words") {
                ok = Bounded(line, key, value, kFewestBufferWords, kMostBufferWords, &bench.dacFifoWords);
            } else {
                ok = Fail(line, "unknown key '" + key + "' in [bench]");
            }
            if (!ok) return false;
        }
        return true;
    }

    // Edits an already built default device in place, so keys not given keep the default serial,
    // calibration, wiring and seed.
    bool Device(const Section& s, DeviceModel& device) {
        for (size_t i = 0; i < s.keys.size(); ++i) {
            const auto& [key, value] = s.keys[i];
            const int line = s.keyLines[i];
            int index = 0;
            bool ok = true;
            if (key == "serial") {
                device.serial = value;
                // A serial or name must have 1 to 31 characters; anything longer or empty fails
                // the whole parse.
                ok = (!value.empty() && value.size() < 32) || Fail(line, "a serial has 1 to 31 characters");
            } else if (key == "name") {
                device.name = value;
                ok = (!value.empty() && value.size() < 32) || Fail(line, "a name has 1 to 31 characters");
            } else if (key == "dac") {
                ok = Bool(line, value, &device.hasDac);
            } else if (key == "hidden") {
                ok = Bool(line, value, &device.hidden);
            } else if (key == "firmware") {
                ok = FirmwareText(line, value, &device.firmware);
            } else if (key == "seed") {
                // Any whole number that fits uint64_t becomes the noise seed.
                ok = Integral(line, value, &device.noiseSeed);
            } else if (Indexed(key, "adc_cal", 6, &index)) {
                ok = Pair(line, value, &device.adcCoef[index]);
            } else if (Indexed(key, "dac_cal", 2, &index)) {
                ok = Pair(line, value, &device.dacCoef[index]);
            } else if (Indexed(key, "input", kInputCount, &index)) {
                ok = Source(line, value, &device.inputs[index]);
            } else {
                ok = Fail(line, "unknown key '" + key + "' in [" + s.name + "]");
            }
            if (!ok) return false;
        }
        return true;
    }

    // Fields whose keys are absent keep the FaultRule defaults: every call, action Fail and code
    // Z210_ERR_INJECTED; operation and device are stored exactly as written, without validation.
    bool Fault(const Section& s, FaultRule& fault) {
        for (size_t i = 0; i < s.keys.size(); ++i) {
            const auto& [key, value] = s.keys[i];
            const int line = s.keyLines[i];
            bool ok = true;
            if (key == "operation") {
                fault.operation = value;
            } else if (key == "device") {
                fault.serial = value;
            } else if (key == "call") {
                ok = Integral(line, value, &fault.call);
            } else if (key == "code") {
                // The error code must be negative; 0 or a positive value fails.
                ok = Integral(line, value, &fault.code) && (fault.code < 0 || Fail(line, "an error code is negative"));
            } else if (key == "words") {
                ok = Integral(line, value, &fault.words);
            } else if (key == "action") {
                const std::string action = Lower(value);
                if (action == "fail") fault.action = FaultRule::Action::Fail;
                else if (action == "short") fault.action = FaultRule::Action::Short;
                else if (action == "vanish") fault.action = FaultRule::Action::Vanish;
                else ok = Fail(line, "action is fail, short or vanish, not '" + value + "'");
            } else {
                ok = Fail(line, "unknown key '" + key + "' in [" + s.name + "]");
            }
            if (!ok) return false;
        }
        // A rule without an operation is blamed on the section's header line, since no key line
        // applies.
        return !fault.operation.empty() || Fail(s.line, "[" + s.name + "] names no operation");
    }

    // Matches a stem followed by a number from 1 to count and returns the 0-based index: "input32"
    // gives 31, while "input", "input0" and "input33" do not match and end up as unknown keys.
    static bool Indexed(const std::string& key, const std::string& stem, int count, int* index) {
        if (key.compare(0, stem.size(), stem) != 0) return false;
        int number = 0;
        if (!ToInteger(key.substr(stem.size()), &number) || number < 1 || number > count) return false;
        *index = number - 1;
        return true;
    }
};

}  // namespace

std::string ParseBenchConfig(const std::string& text, BenchSetup& bench) {
    Parser parser;
    std::vector<Section> sections;
    std::istringstream stream(text);
    int lineNumber = 0;
    for (std::string raw; std::getline(stream, raw);) {
        ++lineNumber;
        // A comment starts at the first ';' or '#' anywhere on the line, so no value can contain
        // either character.
        const auto comment = raw.find_first_of(";#");
        const std::string line = Trim(std::string_view(raw).substr(0, comment));
        if (line.empty()) continue;
        if (line.front() == '[') {
            // The comma expression records the message through Fail and then returns the error
            // text.
            if (line.back() != ']') return (parser.Fail(lineNumber, "a section name ends with ']'"), parser.error);
            // The name is lower-cased and its blanks folded, so "[ Board   2 ]" becomes "board 2".
            const auto words = Words(Lower(line.substr(1, line.size() - 2)));
            std::string name;
            for (const auto& w : words) name += (name.empty() ? "" : " ") + w;
            sections.push_back(Section{name, lineNumber, {}, {}});
            continue;
        }
        const auto equals = line.find('=');
        // A key line must contain '=' and follow a section header. It splits at the first '=', so
        // a value may contain more '=' signs. The key is lower-cased; the value keeps its case.
        if (equals == std::string::npos || sections.empty())
            return (parser.Fail(lineNumber, "expected 'key = value' inside a section"), parser.error);
        sections.back().keys.emplace_back(Lower(Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)));
        sections.back().keyLines.push_back(lineNumber);
    }

    // The result starts from BenchSetup's defaults, not from the caller's bench, so anything
    // [bench] does not set goes back to its default.
    BenchSetup result;
    // With no boards or modules key the bench has one board and one module, as DefaultBench
    // builds.
    int boards = 1, modules = 1;
    // Every [bench] section is handled before any device section, so [board 2] may appear above
    // the [bench] that sets boards = 2.
    for (const auto& s : sections)
        if (s.name == "bench" && !parser.Bench(s, result, &boards, &modules)) return parser.error;
    std::vector<DeviceModel> boardModels, moduleModels;
    for (int i = 1; i <= boards; ++i) boardModels.push_back(DefaultBoard(i));
    for (int i = 1; i <= modules; ++i) moduleModels.push_back(DefaultModule(i));
    for (const auto& s : sections) {
        const auto words = Words(s.name);
        int number = 0;
        if (s.name == "bench") continue;
        // A device section has exactly two words with a whole number second, e.g. "board 3"; with
        // boards = 2 it fails with "there are 2 boards".
        if (words.size() == 2 && (words[0] == "board" || words[0] == "module") && ToInteger(words[1], &number)) {
            auto& list = words[0] == "board" ? boardModels : moduleModels;
            if (number < 1 || number > static_cast<int>(list.size()))
                return (parser.Fail(s.line, "[" + s.name + "]: there are " + std::to_string(list.size()) + " " +
                                                words[0] + "s"),
                        parser.error);
            if (!parser.Device(s, list[number - 1])) return parser.error;
        } else if (words.size() >= 1 && words[0] == "fault") {
            FaultRule fault;
            if (!parser.Fault(s, fault)) return parser.error;
            result.faults.push_back(fault);
        } else {
            return (parser.Fail(s.line, "unknown section [" + s.name + "]"), parser.error);
        }
    }
    // Counts serials across boards and modules after all edits, so a configured serial that equals
    // another device's default is caught too.
    std::map<std::string, int> serials;
    for (const auto* list : {&boardModels, &moduleModels})
        for (const auto& device : *list) {
            // operator++ returns the previous count, so any nonzero value means the serial was
            // already seen.
            if (serials[device.serial]++) return "serial " + device.serial + " is used twice";
            // Boards are added before modules, keeping the order BenchSetup requires.
            result.devices.push_back(device);
        }
    // The only write to the caller's bench, so any error returned earlier leaves it unchanged.
    bench = result;
    return {};
}

std::string LoadBenchConfig(const std::string& path, BenchSetup& bench) {
    // Binary mode keeps the text byte for byte; the '\r' of CRLF lines is removed later by Trim.
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot read '" + path + "'";
    std::ostringstream text;
    text << file.rdbuf();
    const std::string error = ParseBenchConfig(text.str(), bench);
    // Errors are prefixed with the path; success returns the empty string unchanged.
    return error.empty() ? error : path + ": " + error;
}

}  // namespace z210sim
