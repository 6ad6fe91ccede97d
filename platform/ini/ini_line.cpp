/*
 * Splits one raw line of the settings file into its kind, name and value, as views into the line,
 * with spaces, tabs and carriage returns trimmed.
 */
#include "ini_line.h"

namespace z210::ini {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string_view Trimmed(std::string_view bytes) {
    while (!bytes.empty() && IsBlank(bytes.front())) bytes.remove_prefix(1);
    while (!bytes.empty() && IsBlank(bytes.back())) bytes.remove_suffix(1);
    return bytes;
}

LineParts ParseLine(std::string_view line) {
    const std::string_view text = Trimmed(line);
    if (text.starts_with('[')) {
        const size_t close = text.find(']');
        // A header without "]" is Other, not a section, so key lines after it still belong to the
        // section before.
        if (close == std::string_view::npos) return {};
        return {LineKind::Section, Trimmed(text.substr(1, close - 1)), {}};
    }
    if (text.starts_with(';')) return {};
    const size_t equals = text.find('=');
    // A line starting with "=" has an empty name and is no key.
    if (equals == 0 || equals == std::string_view::npos) return {};
    return {LineKind::Key, Trimmed(text.substr(0, equals)), Trimmed(text.substr(equals + 1))};
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace z210::ini
