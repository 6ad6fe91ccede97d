// What a channel panel's value displays show beside their numbers: the look of a live, doubtful,
// over-range or stopped run's value, the captions by the channel's type, and the line that says
// what the multimeter measures.
#include <gtest/gtest.h>

#include <string>

#include "adc/rules/measurement_summary.h"
#include "adc/rules/value_captions.h"
#include "adc/rules/value_look.h"

namespace {

using z210::FieldHint;
using z210::LookOf;
using z210::ValueLook;

// These are kept as std::string so the expected hints can be built by concatenation with "\n".
const std::string kStale(z210::kStaleValueHint);
const std::string kOver(z210::kOverRangeHintText);

// Live values are lime, orange when doubtful, and red when over range, with the over-range hint
// replacing the field's own. A stale value takes the dimmed colour of the same state and prefixes
// kStale and a newline to the hint. With no hint of its own, only kStale is shown. A stale
// placeholder without a number shows no hint at all.
TEST(ValueLook, AStoppedRunsValueIsDimmedAndSaysSoWhateverElseItSays) {
    const FieldHint plain{false, false, "u = 0.01 мВ"};
    const FieldHint doubtful{true, false, "мало периодов"};
    const struct {
        const char* what;
        bool overRange;
        FieldHint field;
        bool stale, number;
        ValueLook expected;
    } rows[] = {
        {"live", false, plain, false, true, {"lime", "u = 0.01 мВ"}},
        {"live, doubtful", false, doubtful, false, true, {"orange", "мало периодов"}},
        {"live, over range: red and its own hint", true, doubtful, false, true, {"red", kOver}},
        {"stale", false, plain, true, true, {"#508850", kStale + "\nu = 0.01 мВ"}},
        {"stale, doubtful", false, doubtful, true, true, {"#a07830", kStale + "\nмало периодов"}},
        {"stale, over range: still red, dimmed", true, plain, true, true, {"#a04040", kStale + "\n" + kOver}},
        {"stale without a hint of its own", false, {}, true, true, {"#508850", kStale}},
        {"stale placeholder: no claim of a value", false, {}, true, false, {"#508850", ""}},
        {"nothing", false, {}, false, false, {"lime", ""}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LookOf(row.overRange, row.field, row.stale, row.number), row.expected) << row.what;
}

// Type 0 is DC alone and type 2 is AC then DC. Type 1 shows Частота second only when frequency is
// true. An unchecked channel and the types -1 and 3 get no captions at all.
TEST(ValueCaptions, TheCaptionsFollowTheTypeAndTheSecondDisplaysUse) {
    const struct {
        int type;
        bool checked, frequency;
        z210::ValueCaptions expected;
    } rows[] = {
        {0, true, false, {"DC", ""}},
        {1, true, true, {"AC", "Частота"}},
        {1, true, false, {"AC", ""}},  // the sum method measures no frequency
        {2, true, false, {"AC", "DC"}},
        {2, false, false, {"", ""}},
        {-1, true, false, {"", ""}},
        {3, true, true, {"", ""}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(z210::CaptionsOf(row.type, row.checked, row.frequency), row.expected)
            << row.type << " " << row.checked << " " << row.frequency;
}

// The record length is N divided by the frame frequency, printed to three decimals: 32768 / 31250
// = 1.048576 gives 1.049. When N is 0, as for fit or an unsized FFT, the line states the requested
// time as a minimum instead.
TEST(MeasurementSummary, TheLineNamesMethodRecordAndAmplitude) {
    using z210::AmplitudeType;
    using z210::ComputationMethod;
    const struct {
        z210::SummaryInput input;
        const char* expected;
    } rows[] = {
        {{ComputationMethod::Fft, AmplitudeType::Rms, 1.0, 31250, 32768},
         "Метод: fft (спектр) | запись 1.049 с, N = 32768 | AC: rms (СКЗ)"},
        {{ComputationMethod::Sum, AmplitudeType::Amplitude, 0.2, 125000, 25000},
         "Метод: sum (взвешенные суммы) | запись 0.200 с, N = 25000 | AC: amp (амплитуда)"},
        {{ComputationMethod::Fit, AmplitudeType::Rms, 0.5, 0, 0}, "Метод: fit (подбор синуса) | запись не короче 0.5 с | AC: rms (СКЗ)"},
        {{ComputationMethod::Fft, AmplitudeType::Rms, 0.75, 125000, 0},
         "Метод: fft (спектр) | запись не короче 0.75 с | AC: rms (СКЗ)"},
    };
    for (const auto& row : rows) EXPECT_EQ(z210::SummaryText(row.input), row.expected);
}

}  // namespace
