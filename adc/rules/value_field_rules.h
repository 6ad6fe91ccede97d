// The value fields of one channel panel: whether each value edit and unit label is enabled,
// which unit each label shows, and when an edit is cleared to "--------".
#pragma once

#include <optional>
#include <string_view>

#include "settings/measurement_kinds.h"

namespace z210 {

inline constexpr std::string_view kNoValueText = "--------";
inline constexpr std::string_view kMillivoltUnit = "мВ";
inline constexpr std::string_view kKilohertzUnit = "кГц";

struct ValueEditState {
    bool enabled = false;
    std::optional<std::string_view> text;  // nothing: the edit keeps what it shows
    bool operator==(const ValueEditState&) const = default;
};

struct UnitLabelState {
    bool enabled = false;
    std::string_view text;
    bool operator==(const UnitLabelState&) const = default;
};

struct ValueFields {
    ValueEditState value1, value2;
    UnitLabelState unit1, unit2;
    bool operator==(const ValueFields&) const = default;
};

// A checked channel, by parameter type (0 DC, 1 AC, 2 AC+DC): value 1 in mV always; value 2 off
// for DC, the frequency in kHz for AC, the DC value in mV for AC+DC. The edits keep their texts.
// Nothing for a type outside 0..2: the panel stays as it is.
std::optional<ValueFields> CheckedChannelFields(int parameterType);

// A checked channel whose parameter type was just chosen: as CheckedChannelFields, except that
// for AC value 2 is cleared to "--------" and, since only the spectrum method measures a
// frequency, stays enabled with "кГц" for the spectrum method only (disabled, no unit, otherwise).
std::optional<ValueFields> TypeChosenFields(int parameterType, ComputationMethod method);

// An unchecked channel: both edits disabled and cleared to "--------", both labels disabled and
// empty.
ValueFields UncheckedChannelFields();

}  // namespace z210
