/*
 * Turns parsed parameters into the values commands use, each function returning either the value
 * or the Error to report. NumericValue applies a NumericRule: character data picks min, max, def
 * or infinity, and a decimal is scaled by its suffix (found by SuffixFactor) and then
 * range-checked. BooleanValue and ChoiceValue read ON/OFF and lists of long forms, and both match
 * mnemonics through NamesForm.
 */
#include "scpi/parser/parameter_values.h"

#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace z210::scpi {

namespace {

// The suffix text that must end a suffix for each unit; Unit::None has none, so SuffixFactor
// rejects every suffix for it.
std::string_view UnitText(Unit unit) {
    switch (unit) {
        case Unit::Volt: return "V";
        case Unit::Hertz: return "HZ";
        case Unit::Second: return "S";
        case Unit::None: break;
    }
    return "";
}

// The SCPI multipliers ("M" is milli; mega is "MA", but "MHZ" is megahertz).
constexpr std::array<std::pair<std::string_view, double>, 12> kMultipliers{{
    {"EX", 1e18}, {"PE", 1e15}, {"T", 1e12}, {"G", 1e9}, {"MA", 1e6}, {"K", 1e3},
    {"M", 1e-3}, {"U", 1e-6}, {"N", 1e-9}, {"P", 1e-12}, {"F", 1e-15}, {"A", 1e-18},
}};

// The factor of a suffix in the unit; nothing when it is no suffix of that unit.
std::optional<double> SuffixFactor(std::string_view suffix, Unit unit) {
    if (suffix.empty()) return 1.0;
    const std::string_view name = UnitText(unit);
    // Example: "MV" with Volt ends with "V", leaving the prefix "M", which kMultipliers maps to
    // 1e-3; "MV" with Hertz returns nothing.
    if (name.empty() || !suffix.ends_with(name)) return std::nullopt;
    const std::string_view prefix = suffix.substr(0, suffix.size() - name.size());
    if (prefix.empty()) return 1.0;
    // Checked before the table because "M" alone would otherwise give milli: "MHZ" leaves the
    // prefix "M" and yields 1e6, while "MAHZ" reaches the table and also yields 1e6.
    if (unit == Unit::Hertz && prefix == "M") return 1e6;
    for (const auto& [multiplier, factor] : kMultipliers)
        if (multiplier == prefix) return factor;
    return std::nullopt;
}

// Illegal parameter value (-224), carrying the offending character data as its info.
Error Invalid(std::string_view text) { return {kIllegalParameterValue, std::string(text)}; }

}  // namespace

// Example: "MINimum" gives the short form "MIN" and the whole "MINIMUM", so "MIN" and "MINIMUM"
// match but "MINI" does not. `typed` must already be upper-cased, which the parser does.
bool NamesForm(std::string_view typed, std::string_view longForm) {
    std::string shortForm, whole;
    for (const char c : longForm) {
        if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))) shortForm += c;
        whole += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return typed == shortForm || typed == whole;
}

std::variant<double, Error> NumericValue(const Parameter& parameter, const NumericRule& rule) {
    if (parameter.kind == DataKind::Character) {
        if (NamesForm(parameter.text, "MINimum")) return rule.min;
        if (NamesForm(parameter.text, "MAXimum")) return rule.max;
        if (NamesForm(parameter.text, "DEFault")) return rule.def;
        if (rule.infinity && NamesForm(parameter.text, "INFinity")) return HUGE_VAL;
        return Invalid(parameter.text);
    }
    if (parameter.kind != DataKind::Decimal) return Error{kDataTypeError, {}};
    if (rule.unit == Unit::None && !parameter.suffix.empty()) return Error{kSuffixNotAllowed, parameter.suffix};
    const std::optional<double> factor = SuffixFactor(parameter.suffix, rule.unit);
    if (!factor) return Error{kInvalidSuffix, parameter.suffix};
    // Integer rules round after scaling and before the bounds test: 2.5 rounds away from zero to
    // 3.
    const double value = rule.integer ? std::round(parameter.number * *factor) : parameter.number * *factor;
    // The test is written as a negation so that a NaN, which fails every comparison, is reported
    // out of range too.
    if (!(value >= rule.min && value <= rule.max)) return Error{kDataOutOfRange, {}};
    return value;
}

std::variant<bool, Error> BooleanValue(const Parameter& parameter) {
    if (parameter.kind == DataKind::Character) {
        if (parameter.text == "ON") return true;
        if (parameter.text == "OFF") return false;
        return Invalid(parameter.text);
    }
    if (parameter.kind != DataKind::Decimal) return Error{kDataTypeError, {}};
    if (!parameter.suffix.empty()) return Error{kSuffixNotAllowed, parameter.suffix};
    // The number is rounded before the zero test: 0.4 gives false, while 0.6 and -0.6 give true.
    return std::round(parameter.number) != 0.0;
}

// The index of the first long form in list order that the text names.
std::variant<int, Error> ChoiceValue(const Parameter& parameter, std::initializer_list<std::string_view> longForms) {
    if (parameter.kind != DataKind::Character) return Error{kDataTypeError, {}};
    int index = 0;
    for (const std::string_view form : longForms) {
        if (NamesForm(parameter.text, form)) return index;
        ++index;
    }
    return Invalid(parameter.text);
}

}  // namespace z210::scpi
