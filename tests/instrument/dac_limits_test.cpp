// A DAC value entered as the generator panel takes it on Enter: kept to 0.001, refused when the
// panel would change it.
#include <gtest/gtest.h>

#include <optional>

#include "instrument/dac_limits.h"

namespace z210test {
namespace {

using z210::DacChannelValues;
using z210::DacValue;

// Each row enters one value into a copy of a channel and says what that field holds afterwards; a
// row with no kept value expects EnterDacValue to return nothing at all. For example, a level of
// -1.23456 comes back as -1.235, and a level of 5.0004 comes back as 5.0.
TEST(DacLimits, AnEnteredValueIsKeptAsThePanelHoldsItOrRefused) {
    const DacChannelValues sineAt1Khz{true, z210::kSineSignal, 0.0, 1.0, 1.0, 0.0};
    const DacChannelValues sineAt0Khz{true, z210::kSineSignal, 0.0, -2.0, 0.0, 0.0};
    const struct {
        const char* what;
        DacChannelValues channel;
        DacValue which;
        double value;
        std::optional<double> kept;  // nothing: refused
    } rows[] = {
        {"a level to 0.001", sineAt1Khz, DacValue::Level, -1.23456, -1.235},
        {"a level at the limit", sineAt1Khz, DacValue::Level, 5.0004, 5.0},
        {"a level beyond", sineAt1Khz, DacValue::Level, 5.001, std::nullopt},
        {"an offset beyond", sineAt1Khz, DacValue::Offset, -5.01, std::nullopt},
        {"an amplitude up to 5/sqrt(2) V", sineAt1Khz, DacValue::Amplitude, 3.536, 3.536},
        {"an amplitude beyond it", sineAt1Khz, DacValue::Amplitude, 3.537, std::nullopt},
        {"a negative amplitude of a sine", sineAt1Khz, DacValue::Amplitude, -1.0, std::nullopt},
        {"a negative amplitude at 0 kHz", sineAt0Khz, DacValue::Amplitude, -4.5, -4.5},
        {"a frequency to 1 Hz", sineAt1Khz, DacValue::FrequencyKhz, 12.3456, 12.346},
        {"the highest frequency", sineAt1Khz, DacValue::FrequencyKhz, 400.0, 400.0},
        {"a frequency beyond", sineAt1Khz, DacValue::FrequencyKhz, 400.001, std::nullopt},
        {"a frequency the panel makes 0", sineAt1Khz, DacValue::FrequencyKhz, 0.0005, std::nullopt},
        {"a frequency that would change the amplitude", sineAt0Khz, DacValue::FrequencyKhz, 1.0, std::nullopt},
    };
    for (const auto& row : rows) {
        const std::optional<DacChannelValues> entered = z210::EnterDacValue(row.channel, row.which, row.value);
        // Presence is compared first, and ASSERT stops the test on a mismatch, so the optional is
        // never dereferenced when it is empty.
        ASSERT_EQ(entered.has_value(), row.kept.has_value()) << row.what;
        if (!entered) continue;
        // Each row reads back only the field it entered; any choice other than level, offset or
        // amplitude is read as the frequency.
        const double kept = row.which == DacValue::Level       ? entered->constLevel
                            : row.which == DacValue::Offset    ? entered->offset
                            : row.which == DacValue::Amplitude ? entered->amplitude
                                                               : entered->frequencyKhz;
        // Exact equality on doubles: the value must come out as exactly the rounded literal, e.g.
        // 12.3456 kHz must become 12.346.
        EXPECT_EQ(kept, *row.kept) << row.what;
    }
}

TEST(DacLimits, TheProblemNamesTheValueAndItsLimits) {
    // For a constant signal the level is checked against -5..5 V, and the message carries the
    // value and both limits.
    EXPECT_EQ(z210::DacLimitProblem({true, z210::kConstantSignal, 7.0, 0.0, 0.0, 0.0}), "уровень 7 В вне пределов -5..5 В");
    // The same out-of-range level on a sine gives no problem, so the level is checked only for a
    // constant signal.
    EXPECT_EQ(z210::DacLimitProblem({true, z210::kSineSignal, 7.0, 1.0, 1.0, 0.0}), std::nullopt);
    EXPECT_EQ(z210::DacLimitProblem({true, z210::kSineSignal, 0.0, 1.0, 500.0, 0.0}),
              "частота 500 кГц вне пределов 0.001..400 кГц");
}

}  // namespace
}  // namespace z210test
