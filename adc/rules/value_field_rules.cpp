/*
 * Derives the enabled state, unit and text of a channel panel's value fields. TypeChosenFields
 * starts from CheckedChannelFields and changes only the AC case. UncheckedChannelFields is the
 * all-default state with both edits set to the placeholder.
 */
#include "adc/rules/value_field_rules.h"

#include "adc/core/measurement.h"

namespace z210 {

std::optional<ValueFields> CheckedChannelFields(int parameterType) {
    ValueFields fields;
    fields.value1.enabled = true;
    // Value 1 is set on in mV before the switch for every type; an unknown type discards it by
    // returning nothing.
    fields.unit1 = {true, kMillivoltUnit};
    switch (parameterType) {
        case kParameterDc:
            break;
        case kParameterAc:
            fields.value2.enabled = true;
            fields.unit2 = {true, kKilohertzUnit};
            break;
        case kParameterAcDc:
            fields.value2.enabled = true;
            fields.unit2 = {true, kMillivoltUnit};
            break;
        default:
            return std::nullopt;
    }
    return fields;
}

std::optional<ValueFields> TypeChosenFields(int parameterType, ComputationMethod method) {
    std::optional<ValueFields> fields = CheckedChannelFields(parameterType);
    if (fields && parameterType == kParameterAc) {
        fields->value2.text = kNoValueText;
        // For a method that TransformsRecord rejects, value 2 keeps its cleared text but is
        // disabled and its unit emptied, since no frequency will be measured.
        if (!TransformsRecord(method)) {
            fields->value2.enabled = false;
            fields->unit2 = {};
        }
    }
    return fields;
}

ValueFields UncheckedChannelFields() {
    ValueFields fields;
    fields.value1.text = kNoValueText;
    fields.value2.text = kNoValueText;
    return fields;
}

}  // namespace z210
