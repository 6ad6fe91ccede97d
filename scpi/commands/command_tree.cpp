/*
 * Builds the command tree from the groups of rows and resolves typed headers against it. NodesOf
 * splits each row's pattern into nodes. Match recursively fits the typed mnemonics to those nodes,
 * trying each optional node both skipped and taken, and grades the fit. ResolveHeader scans the
 * rows in order and takes the first exact fit, updating the caller's path. When no row fits
 * exactly, it turns the best partial fit into the error.
 */
#include "scpi/commands/command_tree.h"

#include <algorithm>
#include <span>
#include <string>

#include "scpi/commands/command_handlers.h"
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
    // Rewrites "[:X]" as ":[X]", so that every node, optional or not, is split off at a ":". For
    // example, "SYSTem:ERRor[:NEXT]" becomes "SYSTem:ERRor:[NEXT]", while "[A]:B" already has that
    // form.
    for (size_t at = normal.find("[:"); at != std::string::npos; at = normal.find("[:", at + 2)) normal.replace(at, 2, ":[");
    std::string_view pattern = normal;
    std::vector<Node> nodes;
    while (!pattern.empty()) {
        const size_t end = pattern.find(':');
        std::string_view text = pattern.substr(0, end);
        Node node;
        if (text.starts_with('[')) {
            node.optional = true;
            // Drops the "[" and the "]" that closes the node.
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

// Fits typed[i..] to nodes[j..] and returns the best Fit, together with the number taken from a
// suffix.
Matched Match(const std::vector<Mnemonic>& typed, size_t i, const std::vector<Node>& nodes, size_t j) {
    // Both lists used up is an exact fit; typed mnemonics left after the last node are no fit.
    if (j == nodes.size()) return {i == typed.size() ? Fit::Exact : Fit::None, 1};
    Matched best;
    // An optional node is first tried as skipped, and that result stands if it is exact.
    if (nodes[j].optional) best = Match(typed, i, nodes, j + 1);
    // When the typed name does not name this node, or nothing typed is left, only the skipped-node
    // result remains.
    if (best.fit == Fit::Exact || i == typed.size() || !NamesForm(typed[i].name, nodes[j].longForm)) return best;
    Matched here = Match(typed, i + 1, nodes, j + 1);
    if (here.fit == Fit::None) return best;
    const std::optional<uint32_t> suffix = typed[i].suffix;
    if (suffix) {
        // A suffix on an unnumbered node, or one outside 1..kMaxNodeNumber, downgrades a full
        // match to WrongNumber. This is how ResolveHeader can answer -114 instead of -113. Without
        // a suffix, the number stays 1.
        if (!nodes[j].numbered || *suffix < 1 || *suffix > kMaxNodeNumber)
            here.fit = Fit::WrongNumber;
        else
            here.number = *suffix;
    }
    // The greater Fit wins; on a tie the skipped-node result is kept.
    return here.fit > best.fit ? here : best;
}

}  // namespace

const std::vector<TreeEntry>& CommandTree() {
    // Built once, on the first call. Rows keep group order, and since ResolveHeader returns the
    // first exact fit, that order decides between rows that both fit.
    static const std::vector<TreeEntry> tree = [] {
        std::vector<TreeEntry> rows;
        for (const std::span<const TreeEntry> group : {CommonRows(), LockRows(), StatusRows(), MeasurementRows(), SenseRows(), SourceRows()})
            rows.insert(rows.end(), group.begin(), group.end());
        return rows;
    }();
    return tree;
}

std::variant<ResolvedHeader, Error> ResolveHeader(const ProgramUnit& unit, std::vector<Mnemonic>& path) {
    std::vector<Mnemonic> typed;
    // Common and rooted headers start at the root; any other header continues from the path left
    // by the previous unit.
    if (!unit.common && !unit.rooted) typed = path;
    typed.insert(typed.end(), unit.header.begin(), unit.header.end());
    Fit best = Fit::None;
    for (const TreeEntry& entry : CommandTree()) {
        const bool common = entry.pattern.starts_with('*');
        if (common != unit.common) continue;
        if (unit.query ? !entry.query : !entry.set) continue;
        // A common row is matched on its single name after the "*", with no nodes or numbers.
        const Matched matched = common ? Matched{NamesForm(typed[0].name, entry.pattern.substr(1)) ? Fit::Exact : Fit::None, 1}
                                       : Match(typed, 0, NodesOf(entry.pattern), 0);
        if (matched.fit == Fit::Exact) {
            // Keeps every typed node but the last as the path for the next unit. The path changes
            // only on success, and common commands leave it untouched.
            if (!unit.common) path.assign(typed.begin(), typed.end() - 1);
            return ResolvedHeader{&entry, matched.number};
        }
        // Keeps the best partial fit over all rows. A header that fits some row except for its
        // number therefore gives -114.
        best = std::max(best, matched.fit);
    }
    if (best == Fit::WrongNumber) return Error{kHeaderSuffixOutOfRange, {}};
    return Error{kUndefinedHeader, {}};
}

}  // namespace z210::scpi
