/*
 * Picks the captions of a channel's two displays from its parameter type: DC alone, AC with a
 * frequency caption only when a frequency is shown, or AC over DC for AC+DC.
 */
#include "adc/rules/value_captions.h"

#include "adc/core/measurement.h"

namespace z210 {

namespace {

constexpr std::string_view kDc = "DC";
constexpr std::string_view kAc = "AC";
constexpr std::string_view kFrequency = "Частота";

}  // namespace

ValueCaptions CaptionsOf(int parameterType, bool checked, bool frequencyShown) {
    if (!checked) return {};
    switch (parameterType) {
        case kParameterDc: return {kDc, {}};
        case kParameterAc: return {kAc, frequencyShown ? kFrequency : std::string_view()};
        case kParameterAcDc: return {kAc, kDc};
        default: return {};
    }
}

}  // namespace z210
