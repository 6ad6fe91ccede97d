// The masked entry of the generator's parameter edits, as plain functions on texts and caret
// positions: what a key does, how a voltage text is kept in shape while it is typed, what Enter
// commits, and which amplitude label a frequency calls for. The channel panel applies them to its
// edits; nothing here touches a control.
//
// Texts are one byte per character (a QString passes toLatin1()), so positions match the edit's.
// A caret is a 1-based insertion index: k puts the caret before the k-th character, length + 1
// after the last one. QLineEdit's cursorPosition() is k - 1.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace z210 {

// Largest voltage of a DAC output; a sine above kAlternatingFromKHz may reach kRmsVoltLimit only.
inline constexpr double kDacVoltLimit = 5.0;
inline const double kRmsVoltLimit = kDacVoltLimit / std::sqrt(2.0);
inline constexpr double kAlternatingFromKHz = 0.001;
inline constexpr double kSineFrequencyMaxKHz = 400.0;

inline constexpr std::string_view kAmplitudeLabel = "Напряжение, В";
inline constexpr std::string_view kRmsAmplitudeLabel = "Напряжение (скз), В";

// The three voltage edits of a panel. The constant level and the offset follow the same rules.
enum class VoltageEdit { ConstLevel, SineAmplitude, SineOffset };

// A key as an edit's key handler sees it. Character: a key that types text (its first character);
// Other: a key that types nothing (arrows, Home, function keys).
enum class KeyKind { Character, Backspace, Delete, Enter, Other };
struct EditKey {
    KeyKind kind = KeyKind::Other;
    char32_t character = 0;
};

// Pass: the edit handles the key; Drop: nothing happens; Commit: Enter, apply the Commit* rule.
enum class KeyAction { Pass, Drop, Commit };
struct KeyVerdict {
    KeyAction action = KeyAction::Pass;
    std::optional<std::string> text;  // set the edit's text to this first
    std::optional<int> caret;         // then put the caret here
    bool operator==(const KeyVerdict&) const = default;
};

// A key in a voltage edit. caret: the selection start (QLineEdit: selectionStart() + 1 with a
// selection, else cursorPosition() + 1). Digits pass; "-" passes except in the sine amplitude;
// "." and every other character are dropped; Backspace on an empty text makes it "0.000" (caret 1)
// and passes; Backspace and Delete right before the point are dropped, Backspace moving the caret
// one position to the left; Enter commits; keys of kind Other pass.
KeyVerdict FilterVoltageKey(VoltageEdit edit, EditKey key, std::string_view text, int caret);

// A key in the frequency edit: digits, "-", ".", Backspace, Delete and keys of kind Other pass;
// Enter commits; every other character is dropped.
KeyAction FilterFrequencyKey(EditKey key);

// The bound a voltage edit's text is held to while typing: kDacVoltLimit for the constant level
// and the offset; for the sine amplitude kRmsVoltLimit when the frequency text is a number above
// kAlternatingFromKHz, else kDacVoltLimit. Nothing when the sine amplitude's frequency text is no
// number.
std::optional<double> VoltageUpperLimit(VoltageEdit edit, std::string_view frequencyText);

struct VoltageText {
    std::string text;
    int caret = 1;
    bool operator==(const VoltageText&) const = default;
};

// Keeps a voltage edit's text in the form of one integer digit, a point and three decimals,
// optionally after a minus sign, while the user types; returns the new text and caret. caret: the
// 1-based position of the character just typed (QLineEdit: cursorPosition() after the change), or,
// for a change that only removed text, the insertion index where it was removed (cursorPosition()
// + 1). A second integer digit replaces the first, a value above upperLimit becomes upperLimit,
// an emptied text becomes "0.000". Nothing when the text cannot be read as a number (for example
// a "-" typed inside the number).
std::optional<VoltageText> NormalizeVoltageText(std::string_view text, int caret, double upperLimit);

// The texts Enter leaves behind; nothing when a text involved is no number.
// Constant level or offset: the value clamped to +-kDacVoltLimit, "0.000" (empty text: 0).
std::optional<std::string> CommitLevel(std::string_view text);

struct SineTexts {
    std::string amplitude;
    std::string frequency;
    bool operator==(const SineTexts&) const = default;
};
// Sine amplitude (empty amplitude: 0, empty frequency: 1 kHz): above kAlternatingFromKHz the
// amplitude is taken positive and held to kRmsVoltLimit, else to kDacVoltLimit from above; both
// texts "0.000".
std::optional<SineTexts> CommitSineAmplitude(std::string_view amplitude, std::string_view frequency);

struct FrequencyCommit {
    std::string frequency;
    std::string amplitude;
    std::string_view amplitudeLabel;
    bool operator==(const FrequencyCommit&) const = default;
};
// Frequency (empty frequency: 0, empty amplitude: 1 V): below kAlternatingFromKHz it becomes 0,
// from kSineFrequencyMaxKHz on kSineFrequencyMaxKHz. Above kAlternatingFromKHz the amplitude is
// taken positive and held to kRmsVoltLimit; otherwise it keeps its sign and its magnitude is held
// to kDacVoltLimit. The label is AmplitudeLabel of the entered frequency.
std::optional<FrequencyCommit> CommitFrequency(std::string_view frequency, std::string_view amplitude);

// The amplitude label for a sine frequency: kRmsAmplitudeLabel above kAlternatingFromKHz, else
// kAmplitudeLabel.
std::string_view AmplitudeLabel(double frequencyKHz);

}  // namespace z210
