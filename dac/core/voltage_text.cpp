/*
 * Implements the masked-entry rules of voltage_text.h as stateless functions on one-byte texts and
 * 1-based carets. The key filters decide for each key whether the edit handles it, drops it or
 * commits. NormalizeVoltageText reshapes the text after every change, holds it to the bound from
 * VoltageUpperLimit and moves the caret. The Commit functions clamp what Enter leaves behind. All
 * parsing goes through FieldNumber and all output through FormatDecimal with three decimals.
 */
#include "dac/core/voltage_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "decimal_text.h"

namespace z210 {

namespace {

constexpr int kShownDecimals = 3;
constexpr int kNormalisedDigits = 4;  // significant digits kept while typing
constexpr std::string_view kZeroText = "0.000";

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The 1-based position of the first "." (0: none).
int PointPosition(std::string_view s) {
    const size_t at = s.find('.');
    // Example: "1.000" has its point at index 1, so the result is 2, and a caret of 2 then stands
    // right before the point.
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// True only when the caret stands immediately before the point, as caret 2 does in "1.000". A
// caret after the point, or a text with no point, gives false.
bool PointAfterCaret(std::string_view text, int caret) {
    const int point = PointPosition(text);
    return point != 0 && caret == point;
}

// A field's number, an empty text standing for `empty`.
std::optional<double> NumberOr(std::string_view text, double empty) {
    return text.empty() ? std::optional<double>(empty) : FieldNumber(text);
}

double RoundToSignificant(double value, int digits) {
    char text[64];
    // Scientific format with digits - 1 decimals keeps that many significant digits: 1.23456 with
    // 4 digits is written as "1.235e+00" and read back as 1.235. If reading fails, rounded keeps
    // the unrounded value.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

std::string Shown(double value) { return FormatDecimal(value, kShownDecimals); }

}  // namespace

KeyVerdict FilterVoltageKey(VoltageEdit edit, EditKey key, std::string_view text, int caret) {
    switch (key.kind) {
        case KeyKind::Other:
            return {};
        case KeyKind::Enter:
            return {KeyAction::Commit, {}, {}};
        case KeyKind::Delete:
            return {PointAfterCaret(text, caret) ? KeyAction::Drop : KeyAction::Pass, {}, {}};
        case KeyKind::Backspace:
            // An emptied edit is refilled with "0.000" and the caret goes before its first
            // character, while the Backspace itself still passes to the edit.
            if (text.empty()) return {KeyAction::Pass, std::string(kZeroText), 1};
            // The caret moves left by one, before the integer digit: caret 2 in "1.000" becomes 1.
            if (PointAfterCaret(text, caret)) return {KeyAction::Drop, {}, caret - 1};
            return {};
        case KeyKind::Character:
            if (IsDigit(key.character)) return {};
            // The sine amplitude takes no minus. The constant level and the offset take it in any
            // position, and NormalizeVoltageText decides afterwards whether the text still reads
            // as a number.
            if (key.character == U'-' && edit != VoltageEdit::SineAmplitude) return {};
            return {KeyAction::Drop, {}, {}};
    }
    // Reached only for a kind value outside the enumeration, and such a key is dropped.
    return {KeyAction::Drop, {}, {}};
}

KeyAction FilterFrequencyKey(EditKey key) {
    switch (key.kind) {
        case KeyKind::Enter:
            return KeyAction::Commit;
        case KeyKind::Character:
            return IsDigit(key.character) || key.character == U'-' || key.character == U'.' ? KeyAction::Pass
                                                                                           : KeyAction::Drop;
        case KeyKind::Backspace:
        case KeyKind::Delete:
        case KeyKind::Other:
            return KeyAction::Pass;
    }
    return KeyAction::Drop;
}

std::optional<double> VoltageUpperLimit(VoltageEdit edit, std::string_view frequencyText) {
    if (edit != VoltageEdit::SineAmplitude) return kDacVoltLimit;
    const std::optional<double> frequency = FieldNumber(frequencyText);
    if (!frequency) return std::nullopt;
    // A frequency of exactly kAlternatingFromKHz is not above it, so it gets kDacVoltLimit.
    return *frequency > kAlternatingFromKHz ? kRmsVoltLimit : kDacVoltLimit;
}

std::optional<VoltageText> NormalizeVoltageText(std::string_view text, int caret, double upperLimit) {
    std::string s;
    // Spaces are removed before any position is computed, so p counts in the stripped text while
    // caret and oldLength below count in the original one.
    std::copy_if(text.begin(), text.end(), std::back_inserter(s), [](char c) { return c != ' '; });
    const auto negative = [&s] { return !s.empty() && s.front() == '-'; };
    int p = PointPosition(s);

    // With no point: a single character gets a point appended and p becomes 2; an empty text
    // becomes "0.000"; a longer text has its second character overwritten by the point, so "12000"
    // becomes "1.000". In the last two cases p stays 0.
    if (p == 0) {
        if (s.size() == 1) {
            s += '.';
            p = 2;
        } else if (s.empty()) {
            s = kZeroText;
        } else {
            s[1] = '.';
        }
    } else if (!negative() && p == 3) {  // a second integer digit replaces the first
        // Example: typing 2 before "1.000" gives "21.000", and removing the character at index 1
        // leaves "2.000".
        s.erase(1, 1);
        p = 2;
    } else if (negative() && p == 4) {
        // The same rule after a minus: "-21.000" becomes "-2.000".
        s.erase(2, 1);
        p = 3;
    }

    // An empty original text reads as 0 without parsing. Any text FieldNumber cannot read ends the
    // call with nothing.
    std::optional<double> v = text.empty() ? 0.0 : FieldNumber(s);
    if (!v) return std::nullopt;
    if (*v > upperLimit) {
        // With a point and a value above 9, the second character goes and the reparsed value is
        // capped: with bound 5, "123.000" becomes "13.000" and then 5. Otherwise the value simply
        // becomes the bound, so 7 with bound 5 gives 5.
        if (p >= 2 && *v > 9.0) {
            s.erase(1, 1);
            --p;
            v = FieldNumber(s);
            if (!v) return std::nullopt;
            v = std::min(*v, upperLimit);
        } else {
            v = upperLimit;
        }
    } else {
        // Too many integer digits: a digit typed at the start replaces the old first one;
        // otherwise the first character goes.
        if (!negative() && p > 2) {
            // Example: "001.000" with caret 3 loses index 0 and becomes "01.000", with p now 3.
            s.erase(caret == 1 ? 1 : 0, 1);
            --p;
            v = FieldNumber(s);
        }
        if (negative() && p == 2) --p;
        if (negative() && p > 3) {
            // In a negative text, index 2 goes when the caret is 1; otherwise index 0, the minus
            // itself, is removed.
            s.erase(caret == 1 ? 2 : 0, 1);
            --p;
            v = FieldNumber(s);
        }
        if (!v) return std::nullopt;
    }

    // The value is rounded to 4 significant digits and then printed with 3 decimals, so 1.23456 is
    // shown as "1.235".
    std::string shown = Shown(RoundToSignificant(*v, kNormalisedDigits));
    if (std::fabs(*v) < 0.0001 && negative()) shown.insert(0, 1, '-');  // a typed minus before a zero stays

    const auto oldLength = text.size();
    int newCaret = caret;
    // The caret is judged by the shown length against the typed length. An equal length keeps the
    // caret, one further right after a minus. A shorter text moves it one right, or two when one
    // would land on the point.
    if (shown.size() == oldLength) {
        newCaret = caret + (negative() ? 1 : 0);
    } else if (shown.size() < oldLength) {
        // Example: typing 3 before "5.000" gives "35.000" with caret 1. p ends at 2 and "3.000" is
        // shorter, so caret + 1 == p and the caret becomes 3, right after the point.
        newCaret = caret == 0 ? 0 : caret + 1 == p ? caret + 2 : caret + 1;  // jump over the point
    } else {
        // Example: a lone "3" with caret 1 has p 2, so it grows to "3.000" and the caret moves to
        // 3, past the point.
        const bool beforePoint = negative() ? caret == p : caret + 1 == p;
        newCaret = beforePoint ? p + 1 : caret;
    }
    return VoltageText{std::move(shown), newCaret};
}

std::optional<std::string> CommitLevel(std::string_view text) {
    // An empty text commits as 0. The clamp keeps the sign, so 7.2 gives "5.000" and -9 gives
    // "-5.000".
    const std::optional<double> value = NumberOr(text, 0.0);
    if (!value) return std::nullopt;
    return Shown(std::clamp(*value, -kDacVoltLimit, kDacVoltLimit));
}

std::optional<SineTexts> CommitSineAmplitude(std::string_view amplitude, std::string_view frequency) {
    // An empty frequency counts as 1, which is above kAlternatingFromKHz, so it selects the RMS
    // limit.
    const std::optional<double> f = NumberOr(frequency, 1.0);
    std::optional<double> a = NumberOr(amplitude, 0.0);
    if (!f || !a) return std::nullopt;
    double limit = kDacVoltLimit;
    if (*f > kAlternatingFromKHz) {
        limit = kRmsVoltLimit;
        a = std::fabs(*a);
    }
    // Only an upper bound is applied, so under the DAC limit a negative amplitude keeps its value.
    // The frequency is reformatted but not clamped.
    return SineTexts{Shown(std::min(*a, limit)), Shown(*f)};
}

std::optional<FrequencyCommit> CommitFrequency(std::string_view frequency, std::string_view amplitude) {
    std::optional<double> f = NumberOr(frequency, 0.0);
    std::optional<double> a = NumberOr(amplitude, 1.0);
    if (!f || !a) return std::nullopt;
    // The limit and the label use the frequency as entered, before the clamp below: 500 gets the
    // RMS limit and label and is shown as 400.
    const bool alternating = *f > kAlternatingFromKHz;
    const double limit = alternating ? kRmsVoltLimit : kDacVoltLimit;
    const std::string_view label = AmplitudeLabel(*f);
    // Example: 0.0005 becomes 0 with the plain label and kDacVoltLimit. Exactly
    // kAlternatingFromKHz is neither cleared nor alternating.
    if (*f < kAlternatingFromKHz)
        f = 0.0;
    else if (*f >= kSineFrequencyMaxKHz)
        f = kSineFrequencyMaxKHz;
    if (alternating) a = std::fabs(*a);
    // copysign keeps the amplitude's sign, so -7 at frequency 0 becomes -5.
    if (std::fabs(*a) > limit) a = std::copysign(limit, *a);
    return FrequencyCommit{Shown(*f), Shown(*a), label};
}

std::string_view AmplitudeLabel(double frequencyKHz) {
    return frequencyKHz > kAlternatingFromKHz ? kRmsAmplitudeLabel : kAmplitudeLabel;
}

}  // namespace z210
