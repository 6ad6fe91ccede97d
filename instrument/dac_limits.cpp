/*
 * Checks DAC channel values against the generator panel's limits by running them through the same
 * text commits the panel applies on Enter. Each value is formatted to three decimals and
 * committed. It is out of limits when the commit refuses it or returns a different text.
 * DacLimitProblem words the first value found out of limits. EnterDacValue applies one typed value
 * to a copy of the channel, only when the commit leaves it and the channel's kept values
 * unchanged.
 */
#include "instrument/dac_limits.h"

#include <cmath>

#include "decimal_text.h"
#include "dac/core/voltage_text.h"

namespace z210 {

namespace {

std::string Limits(double low, double high, const char* unit) {
    return "вне пределов " + FormatShort(low) + ".." + FormatShort(high) + " " + unit;
}

std::string LevelProblem(const char* name, double volts) {
    return std::string(name) + " " + FormatShort(volts) + " В " + Limits(-kDacVoltLimit, kDacVoltLimit, "В");
}

// Inclusive: exactly ±kDacVoltLimit passes.
bool WithinLevel(double volts) { return std::fabs(volts) <= kDacVoltLimit; }

// The largest sine amplitude above 0.001 kHz as the panel holds it: 5/sqrt(2) V to three decimals.
double RmsLimit() { return FieldNumber(FormatDecimal(kRmsVoltLimit, 3)).value_or(kRmsVoltLimit); }

}  // namespace

std::optional<std::string> DacLimitProblem(const DacChannelValues& values) {
    if (values.signalType == kConstantSignal) {
        if (!WithinLevel(values.constLevel)) return LevelProblem("уровень", values.constLevel);
        return std::nullopt;
    }
    // Other signal types have no values to check.
    if (values.signalType != kSineSignal) return std::nullopt;
    const std::string frequency = FormatDecimal(values.frequencyKhz, 3);
    // The amplitude "0" keeps the amplitude out of the decision. A frequency the panel would move
    // comes back as a different text and is refused.
    const std::optional<FrequencyCommit> commit = CommitFrequency(frequency, "0");
    if (!commit || commit->frequency != frequency)
        return "частота " + FormatShort(values.frequencyKhz) + " кГц " +
               Limits(kAlternatingFromKHz, kSineFrequencyMaxKHz, "кГц");
    // Above the alternating limit the amplitude is RMS-bounded to 0..RmsLimit(); at or below it, 0
    // included, it is a level in -5..5 V.
    if (FieldNumber(frequency).value_or(0.0) > kAlternatingFromKHz) {
        // Written as a negation so that NaN, which fails both comparisons, is also refused.
        if (!(values.amplitude >= 0.0 && values.amplitude <= RmsLimit()))
            return "амплитуда " + FormatShort(values.amplitude) + " В " + Limits(0.0, RmsLimit(), "В");
    } else if (!WithinLevel(values.amplitude)) {
        return LevelProblem("амплитуда", values.amplitude);
    }
    // The offset is checked last, and only the first problem found is reported.
    if (!WithinLevel(values.offset)) return LevelProblem("смещение", values.offset);
    return std::nullopt;
}

// When the text does not read back, the value itself is returned.
double PanelValue(double value) { return FieldNumber(FormatDecimal(value, 3)).value_or(value); }

std::optional<DacChannelValues> EnterDacValue(DacChannelValues channel, DacValue which, double value) {
    const std::string amplitude = FormatDecimal(channel.amplitude, 3);
    const std::string text = FormatDecimal(value, 3);
    switch (which) {
        case DacValue::FrequencyKhz: {
            // The panel makes a frequency below its alternating limit 0.
            if (value > 0 && value < kAlternatingFromKHz) return std::nullopt;
            // A value in (0, kAlternatingFromKHz) is refused above; 0 is let through.
            const std::optional<FrequencyCommit> commit = CommitFrequency(text, amplitude);
            // Refused also when the commit would change the channel's amplitude text, so entering
            // a frequency never silently alters the amplitude.
            if (!commit || commit->frequency != text || commit->amplitude != amplitude) return std::nullopt;
            channel.frequencyKhz = PanelValue(value);
            return channel;
        }
        case DacValue::Amplitude: {
            // The amplitude is judged against the channel's current frequency, so its limit
            // follows that frequency.
            const std::optional<SineTexts> commit = CommitSineAmplitude(text, FormatDecimal(channel.frequencyKhz, 3));
            if (!commit || commit->amplitude != text) return std::nullopt;
            channel.amplitude = PanelValue(value);
            return channel;
        }
        case DacValue::Level:
        case DacValue::Offset: break;
    }
    // Level and offset share the -5..5 V commit; the conditional below picks the field to set.
    const std::optional<std::string> commit = CommitLevel(text);
    if (!commit || *commit != text) return std::nullopt;
    (which == DacValue::Offset ? channel.offset : channel.constLevel) = PanelValue(value);
    return channel;
}

}  // namespace z210
