// The look of a value display of a channel panel: the colour of its digits and its hint, from
// what its number is: live or left from a run that has stopped, over its range, or outside its
// method's domain. Plain C++ without Qt.
#pragma once

#include <string>
#include <string_view>

#include "adc/rules/reading_hints.h"

namespace z210 {

// The hint a number carries once its run has stopped: the channel is no longer measured.
inline constexpr std::string_view kStaleValueHint = "значение последнего измерения";
inline constexpr std::string_view kOverRangeHintText = "Входной сигнал превышает предел измерений";

// Live digits: lime, amber ("orange") when the reading's domain spoils the value, red over range.
// A stopped run's digits keep their meaning in a dimmed shade of the same colour, red included, so
// that one rule tells an old number from a live one and an old over-range still reads as one.
struct ValueLook {
    std::string colour;  // a Qt style-sheet colour
    std::string hint;
    bool operator==(const ValueLook&) const = default;
};

// overRange: the last record's input exceeded its range (its hint replaces the field's own);
// field: the hint of the value in the display; stale: the run that measured it has stopped;
// showsNumber: the display holds a number (no "old value" hint on a placeholder).
ValueLook LookOf(bool overRange, const FieldHint& field, bool stale, bool showsNumber);

}  // namespace z210
