#include "dac_limits.h"

#include <cmath>

#include "decimal_text.h"
#include "dac/core/voltage_text.h"

namespace z210::measure {

namespace {

std::string Limits(double low, double high, const char* unit) {
    return "вне пределов " + FormatShort(low) + ".." + FormatShort(high) + " " + unit;
}

std::string LevelProblem(const char* name, double volts) {
    return std::string(name) + " " + FormatShort(volts) + " В " + Limits(-kDacVoltLimit, kDacVoltLimit, "В");
}

bool WithinLevel(double volts) { return std::fabs(volts) <= kDacVoltLimit; }

// The largest sine amplitude above 0.001 kHz as the panel holds it: 5/sqrt(2) V to three decimals.
double RmsLimit() { return FieldNumber(FormatDecimal(kRmsVoltLimit, 3)).value_or(kRmsVoltLimit); }

}  // namespace

std::optional<std::string> DacLimitProblem(const DacValues& values) {
    if (values.signalType == kConstantSignal) {
        if (!WithinLevel(values.constLevel)) return LevelProblem("уровень", values.constLevel);
        return std::nullopt;
    }
    if (values.signalType != kSineSignal) return std::nullopt;
    const std::string frequency = FormatDecimal(values.frequencyKhz, 3);
    const std::optional<FrequencyCommit> commit = CommitFrequency(frequency, "0");
    if (!commit || commit->frequency != frequency)
        return "частота " + FormatShort(values.frequencyKhz) + " кГц " +
               Limits(kAlternatingFromKHz, kSineFrequencyMaxKHz, "кГц");
    if (FieldNumber(frequency).value_or(0.0) > kAlternatingFromKHz) {
        if (!(values.amplitude >= 0.0 && values.amplitude <= RmsLimit()))
            return "амплитуда " + FormatShort(values.amplitude) + " В " + Limits(0.0, RmsLimit(), "В");
    } else if (!WithinLevel(values.amplitude)) {
        return LevelProblem("амплитуда", values.amplitude);
    }
    if (!WithinLevel(values.offset)) return LevelProblem("смещение", values.offset);
    return std::nullopt;
}

std::optional<DacValues> DacValuesOf(const DacChannelTexts& texts) {
    DacValues values;
    values.signalType = texts.signalType;
    const auto read = [](const std::string& text, double& value) {
        const std::optional<double> number = FieldNumber(text);
        if (number) value = *number;
        return number.has_value();
    };
    if (texts.signalType == kConstantSignal && !read(texts.constLevel, values.constLevel)) return std::nullopt;
    if (texts.signalType == kSineSignal &&
        !(read(texts.amplitude, values.amplitude) && read(texts.frequency, values.frequencyKhz) &&
          read(texts.offset, values.offset)))
        return std::nullopt;
    return values;
}

}  // namespace z210::measure
