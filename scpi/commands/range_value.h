// The input ranges as SCPI names them: a voltage picks the smallest range that holds it.
#pragma once

#include <variant>

#include "scpi/parser/program_message.h"
#include "scpi/parser/scpi_error.h"
#include "z210_ranges.h"

namespace z210::scpi {

// The range of a fresh Z210_Metr.ini: 10 V.
inline constexpr int kDefaultRangeIndex = 0;

// The range index (0 for 10 V .. 5 for 0.2 V) of a voltage, MINimum (0.2 V), MAXimum or DEFault
// (10 V). A value's sign does not matter; above 10 V it is -222.
std::variant<int, Error> RangeIndexOf(const Parameter& parameter);

// Whether the parameter is AUTO (autorange) rather than a range.
bool NamesAuto(const Parameter& parameter);

}  // namespace z210::scpi
