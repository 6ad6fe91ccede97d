/*
 * Indexes a settings file's bytes in one pass, then answers typed reads from that index. The
 * constructor skips a leading byte order mark and walks the lines. Each section header's offset
 * goes into headers_ and into sections_ under group 0. Each key line after the first header goes
 * into keys_ under the number of the header before it. A lookup folds the caller's names, finds
 * the first header of that name, then the first key line of that section, and parses that stored
 * line again to get its value.
 */
#include "ini_snapshot.h"

#include <algorithm>

#include "decimal_text.h"
#include "ini_line.h"
#include "ini_text.h"

namespace z210 {

IniSnapshot::IniSnapshot(QByteArray bytes) : bytes_(std::move(bytes)) {
    const std::string_view text = ini::AsView(bytes_);
    size_t at = text.starts_with(ini::kByteOrderMark) ? ini::kByteOrderMark.size() : 0;
    while (at < text.size()) {
        const std::string_view line = LineAt(at);
        const ini::LineParts parts = ini::ParseLine(line);
        if (parts.kind == ini::LineKind::Section) {
            sections_.Add(0, parts.name, at);
            headers_.push_back(at);
        } else if (parts.kind == ini::LineKind::Key && !headers_.empty()) {
            // headers_.size() - 1 is the number of the header just seen; key lines before any
            // header are never indexed.
            keys_.Add(headers_.size() - 1, parts.name, at);
        }
        // The + 1 steps over the '\n'; a last line without one carries at past the end and stops
        // the loop.
        at += line.size() + 1;
    }
    sections_.Sort();
    keys_.Sort();
}

std::string_view IniSnapshot::LineAt(size_t at) const {
    const std::string_view rest = ini::AsView(bytes_).substr(at);
    return rest.substr(0, rest.find('\n'));
}

size_t IniSnapshot::SectionOf(size_t at) const {
    // upper_bound finds the first header after the place, and minus one gives the header at or
    // before it: with headers at 0 and 40, place 50 gives 2 - 1 = 1. Callers pass only places at
    // or after the first header.
    return static_cast<size_t>(std::upper_bound(headers_.begin(), headers_.end(), at) - headers_.begin() - 1);
}

std::optional<size_t> IniSnapshot::FirstHeader(std::string_view folded) const {
    // The candidates are confirmed by comparing the parsed name of each line, so only a real match
    // is returned.
    for (const size_t at : sections_.Candidates(0, folded))
        if (ini::SameName(ini::ParseLine(LineAt(at)).name, folded)) return at;
    return std::nullopt;
}

std::optional<size_t> IniSnapshot::FirstKey(size_t section, std::string_view folded) const {
    for (const size_t at : keys_.Candidates(section, folded))
        if (SectionOf(at) == section && ini::SameName(ini::ParseLine(LineAt(at)).name, folded)) return at;
    return std::nullopt;
}

// A key is read from the first section of its name only: the keys of a later section of the same
// name are indexed under that section's own number and never found.
std::optional<std::string_view> IniSnapshot::Lookup(const QString& section, const QString& key) const {
    const std::optional<std::string> sectionName = ini::FoldedName(section), keyName = ini::FoldedName(key);
    if (!sectionName || !keyName) return std::nullopt;
    const std::optional<size_t> header = FirstHeader(*sectionName);
    if (!header) return std::nullopt;
    // SectionOf turns the header's offset into its section number, the group its keys were indexed
    // under.
    const std::optional<size_t> line = FirstKey(SectionOf(*header), *keyName);
    if (!line) return std::nullopt;
    // The view points into bytes_ and stays valid as long as this snapshot.
    return ini::Unquoted(ini::ParseLine(LineAt(*line)).value);
}

QString IniSnapshot::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    const auto raw = Lookup(section, key);
    return raw ? ini::Decode(*raw) : fallback;
}

int IniSnapshot::ReadInteger(const QString& section, const QString& key, int fallback) const {
    const auto raw = Lookup(section, key);
    if (!raw) return fallback;
    return ParseDecimal<int>(*raw).value_or(fallback);
}

bool IniSnapshot::ReadBool(const QString& section, const QString& key, bool fallback) const {
    const auto raw = Lookup(section, key);
    if (!raw) return fallback;
    const std::optional<int> value = ParseDecimal<int>(*raw);
    // Any nonzero integer reads as true; text that is not a decimal integer, such as "true", gives
    // the fallback.
    return value ? *value != 0 : fallback;
}

double IniSnapshot::ReadFloat(const QString& section, const QString& key, double fallback) const {
    const auto raw = Lookup(section, key);
    if (!raw) return fallback;
    return ParseDecimal<double>(*raw).value_or(fallback);
}

}  // namespace z210
