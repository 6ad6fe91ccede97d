#include "scpi/commands/command_tree.h"

#include <algorithm>
#include <string>

#include "scpi/parser/parameter_values.h"

namespace z210::scpi {

namespace {

struct Node {
    std::string longForm;
    bool optional = false;
    bool numbered = false;
};

// "A:B[:C]" and "[A]:B" alike: each node between ":", "[...]" around an optional one.
std::vector<Node> NodesOf(std::string_view written) {
    std::string normal(written);
    for (size_t at = normal.find("[:"); at != std::string::npos; at = normal.find("[:", at + 2)) normal.replace(at, 2, ":[");
    std::string_view pattern = normal;
    std::vector<Node> nodes;
    while (!pattern.empty()) {
        const size_t end = pattern.find(':');
        std::string_view text = pattern.substr(0, end);
        Node node;
        if (text.starts_with('[')) {
            node.optional = true;
            text = text.substr(1, text.size() - 2);
        }
        if (text.ends_with('#')) {
            node.numbered = true;
            text.remove_suffix(1);
        }
        node.longForm = std::string(text);
        nodes.push_back(node);
        if (end == std::string_view::npos) break;
        pattern.remove_prefix(end + 1);
    }
    return nodes;
}

// How well typed mnemonics fit a pattern; better fits compare greater.
enum class Fit { None, WrongNumber, Exact };

struct Matched {
    Fit fit = Fit::None;
    uint32_t number = 1;
};

Matched Match(const std::vector<Mnemonic>& typed, size_t i, const std::vector<Node>& nodes, size_t j) {
    if (j == nodes.size()) return {i == typed.size() ? Fit::Exact : Fit::None, 1};
    Matched best;
    if (nodes[j].optional) best = Match(typed, i, nodes, j + 1);
    if (best.fit == Fit::Exact || i == typed.size() || !NamesForm(typed[i].name, nodes[j].longForm)) return best;
    Matched here = Match(typed, i + 1, nodes, j + 1);
    if (here.fit == Fit::None) return best;
    const std::optional<uint32_t> suffix = typed[i].suffix;
    if (suffix) {
        if (!nodes[j].numbered || *suffix < 1 || *suffix > kMaxNodeNumber)
            here.fit = Fit::WrongNumber;
        else
            here.number = *suffix;
    }
    return here.fit > best.fit ? here : best;
}

}  // namespace

const std::vector<TreeEntry>& CommandTree() {
    using enum CommandId;
    static const std::vector<TreeEntry> tree{
        {"*IDN", Identify, false, true},
        {"*RST", Reset, true, false},
        {"*CLS", ClearStatus, true, false},
        {"*ESE", EventEnable, true, true},
        {"*ESR", EventStatus, false, true},
        {"*SRE", ServiceRequestEnable, true, true},
        {"*STB", StatusByte, false, true},
        {"*OPC", OperationComplete, true, true},
        {"*WAI", Wait, true, false},
        {"*TST", SelfTest, false, true},
        {"SYSTem:ERRor[:NEXT]", SystemError, false, true},
        {"SYSTem:ERRor:COUNt", SystemErrorCount, false, true},
        {"SYSTem:VERSion", SystemVersion, false, true},
        {"CONFigure:VOLTage:DC", ConfigureDc, true, false},
        {"CONFigure:VOLTage:AC", ConfigureAc, true, false},
        {"CONFigure:VOLTage:ACDC", ConfigureAcDc, true, false},
        {"CONFigure:FREQuency", ConfigureFrequency, true, false},
        {"CONFigure", ConfigureQuery, false, true},
        {"MEASure:VOLTage:DC", MeasureDc, false, true},
        {"MEASure:VOLTage:AC", MeasureAc, false, true},
        {"MEASure:VOLTage:ACDC", MeasureAcDc, false, true},
        {"MEASure:FREQuency", MeasureFrequency, false, true},
        {"ROUTe:SCAN", RouteScan, true, true},
        {"INITiate[:IMMediate]", Initiate, true, false},
        {"FETCh", Fetch, false, true},
        {"READ", Read, false, true},
        {"ABORt", Abort, true, false},
        {"TRIGger:COUNt", TriggerCount, true, true},
        {"DATA:POINts", DataPoints, false, true},
        {"DATA:REMove", DataRemove, false, true},
        {"[SENSe]:VOLTage:RANGe", VoltageRange, true, true},
        {"[SENSe]:VOLTage:MODE", VoltageMode, true, true},
        {"[SENSe]:SAMPle:RATE", SampleRate, true, true},
        {"[SENSe]:AVERage:COUNt", AverageCount, true, true},
        {"[SENSe]:APERture", Aperture, true, true},
        {"[SENSe]:VOLTage:METHod", VoltageMethod, true, true},
        {"[SENSe]:VOLTage:AC:TYPE", AcType, true, true},
        {"SOURce#:FUNCtion[:SHAPe]", SourceFunction, true, true},
        {"SOURce#:VOLTage[:LEVel][:IMMediate][:AMPLitude]", SourceVoltage, true, true},
        {"SOURce#:VOLTage[:LEVel][:IMMediate]:OFFSet", SourceOffset, true, true},
        {"SOURce#:FREQuency[:CW]", SourceFrequency, true, true},
        {"SOURce#:RATE", SourceRate, false, true},
        {"OUTPut#[:STATe]", OutputState, true, true},
    };
    return tree;
}

std::variant<ResolvedHeader, Error> ResolveHeader(const ProgramUnit& unit, std::vector<Mnemonic>& path) {
    std::vector<Mnemonic> typed;
    if (!unit.common && !unit.rooted) typed = path;
    typed.insert(typed.end(), unit.header.begin(), unit.header.end());
    Fit best = Fit::None;
    for (const TreeEntry& entry : CommandTree()) {
        const bool common = entry.pattern.starts_with('*');
        if (common != unit.common) continue;
        if (unit.query ? !entry.query : !entry.set) continue;
        const Matched matched = common ? Matched{NamesForm(typed[0].name, entry.pattern.substr(1)) ? Fit::Exact : Fit::None, 1}
                                       : Match(typed, 0, NodesOf(entry.pattern), 0);
        if (matched.fit == Fit::Exact) {
            if (!unit.common) path.assign(typed.begin(), typed.end() - 1);
            return ResolvedHeader{entry.id, matched.number};
        }
        best = std::max(best, matched.fit);
    }
    if (best == Fit::WrongNumber) return Error{kHeaderSuffixOutOfRange, {}};
    return Error{kUndefinedHeader, {}};
}

}  // namespace z210::scpi
