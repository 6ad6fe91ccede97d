// The values commands take from their parameters: numbers in a unit with the SCPI suffix
// multipliers ("mV", "kHz", "MHz" is mega, "us"), MINimum/MAXimum/DEFault and INFinity, booleans
// (ON, OFF, or a number: 0 is OFF), and character data from a list of long forms
// ("DIFFerential": DIFF or DIFFERENTIAL). Each gives the value or the error to report.
#pragma once

#include <initializer_list>
#include <string_view>
#include <variant>

#include "scpi/parser/program_message.h"
#include "scpi/parser/scpi_error.h"

namespace z210::scpi {

enum class Unit { None, Volt, Hertz, Second };

// What a numeric parameter may be: its bounds and default, whether INFinity is taken (as
// +infinity), and whether it is an integer (a number is rounded before its bounds are checked).
struct NumericRule {
    Unit unit = Unit::None;
    double min = 0.0;
    double max = 0.0;
    double def = 0.0;
    bool infinity = false;
    bool integer = false;
};

// A number inside [min, max] (-222 outside), MIN, MAX, DEF or, when the rule takes it, INF. A
// suffix on a number without a unit is -138; one that is not the rule's unit with an SCI
// multiplier -131; a string, block or channel list is -104; other character data -224.
std::variant<double, Error> NumericValue(const Parameter& parameter, const NumericRule& rule);

// ON, OFF, or a number (rounded; 0 is OFF); a suffix is -138.
std::variant<bool, Error> BooleanValue(const Parameter& parameter);

// The index of the long form (upper-case letters: the short form) the character data names; -224
// when it names none, -104 for other data.
std::variant<int, Error> ChoiceValue(const Parameter& parameter, std::initializer_list<std::string_view> longForms);

// Whether a typed mnemonic (upper-cased) names a long form: its short form (its upper-case
// letters) or the whole of it.
bool NamesForm(std::string_view typed, std::string_view longForm);

}  // namespace z210::scpi
