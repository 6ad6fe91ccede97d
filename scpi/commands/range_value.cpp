/*
 * Turns an SCPI range parameter into a range index. MINimum gives the last index, and other
 * parameters go through NumericValue with a volt rule bounded by the largest range. The magnitude
 * of the value then picks the highest index whose range still holds it. NamesAuto picks out AUTO,
 * which is not an index and is handled separately.
 */
#include "scpi/commands/range_value.h"

#include <cmath>

#include "scpi/parser/parameter_values.h"
#include "z210_ranges.h"

namespace z210::scpi {

namespace {

// kRangeVolts runs from the largest range at index 0 to the smallest at the end, so the last index
// is the smallest range.
constexpr int kSmallestRangeIndex = static_cast<int>(kRangeVolts.size()) - 1;
// A relative margin, so that a value equal to a range's limit but off by rounding still selects
// that range instead of the next larger one.
constexpr double kRangeTolerance = 1e-9;

}  // namespace

bool NamesAuto(const Parameter& parameter) {
    return parameter.kind == DataKind::Character && NamesForm(parameter.text, "AUTO");
}

std::variant<int, Error> RangeIndexOf(const Parameter& parameter) {
    if (parameter.kind == DataKind::Character && NamesForm(parameter.text, "MINimum")) return kSmallestRangeIndex;
    // The value is bounded to plus or minus the largest range, and DEF answers the default range's
    // volts.
    const NumericRule rule{Unit::Volt, -kRangeVolts[0], kRangeVolts[0], kRangeVolts[kDefaultRangeIndex], false};
    const std::variant<double, Error> value = NumericValue(parameter, rule);
    if (const Error* error = std::get_if<Error>(&value)) return *error;
    // The sign is dropped, so -5 V and 5 V select the same range.
    const double volts = std::fabs(std::get<double>(value));
    for (int index = kSmallestRangeIndex; index > 0; --index)
        if (volts <= kRangeVolts[static_cast<size_t>(index)] * (1 + kRangeTolerance)) return index;
    // Index 0 is never tested: the rule has already kept the value within the largest range.
    return 0;
}

}  // namespace z210::scpi
