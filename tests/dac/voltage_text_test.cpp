// The masked entry of the generator's edits: key filters, the normaliser, the Enter commits and the
// amplitude label, as tables; and whole key sequences through a small model of a line edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dac/core/voltage_text.h"

namespace z210 {

// gtest finds these PrintTo overloads by argument-dependent lookup in namespace z210 and uses them
// to show the values in a failed EXPECT_EQ.
void PrintTo(const VoltageText& v, std::ostream* os) { *os << '"' << v.text << "\" caret " << v.caret; }
void PrintTo(const SineTexts& v, std::ostream* os) { *os << v.amplitude << " V @ " << v.frequency << " kHz"; }
void PrintTo(const FrequencyCommit& v, std::ostream* os) {
    *os << v.frequency << " kHz, " << v.amplitude << " V, " << v.amplitudeLabel;
}
// An absent text prints as "-" and an absent caret as 0, so a missing caret and a caret of 0 look
// the same in a failure message.
void PrintTo(const KeyVerdict& v, std::ostream* os) {
    *os << "action " << static_cast<int>(v.action) << ", text " << v.text.value_or("-") << ", caret "
        << v.caret.value_or(0);
}

}  // namespace z210

namespace {

using z210::EditKey;
using z210::KeyAction;
using z210::KeyKind;
using z210::KeyVerdict;
using z210::VoltageEdit;

// 5 / sqrt(2) is about 3.5355, the amplitude bound that the tables expect back rounded as "3.536".
const double kRms = 5.0 / std::sqrt(2.0);
// kPlain is the label the tables expect at a frequency of 0.001 and below; kRmsLabel is expected
// above it.
const std::string kPlain = "Напряжение, В";
const std::string kRmsLabel = "Напряжение (скз), В";

EditKey Char(char32_t c) { return {KeyKind::Character, c}; }
const EditKey kBackspace{KeyKind::Backspace, 0};
const EditKey kDelete{KeyKind::Delete, 0};
const EditKey kEnter{KeyKind::Enter, 0};
// A key of kind Other stands for a key that edits nothing, such as an arrow; both filters pass it
// in the cases here.
const EditKey kArrow{KeyKind::Other, 0};

// Carets are 1-based. The LineEdit model below passes its 0-based cursor after inserting a typed
// character, or its cursor plus one otherwise, and moves to the returned caret minus one. For
// example "72.500" at caret 1 exceeds kRms and comes back as "3.536" with caret 3, which puts the
// cursor after "3.".
TEST(VoltageText, NormalisesTheTextWhileTyping) {
    struct Case {
        const char* what;
        const char* text;
        int caret;
        double limit;
        std::optional<z210::VoltageText> expected;
    };
    // nullopt is expected where no number can be read: a misplaced minus, a lone minus or a
    // letter. "-72.500" at caret 2 keeps the sign and the typed 7, drops the 2 after it, and
    // returns "-7.500" with caret 4.
    const Case cases[] = {
        {"7 typed before the 2 of 2.500", "72.500", 1, kRms, {{"3.536", 3}}},
        {"1 typed after the point of 2.500", "2.1500", 3, kRms, {{"2.150", 4}}},
        {"3 typed over the selected 2.500", "3", 1, kRms, {{"3.000", 3}}},
        {"all text erased", "", 1, 5.0, {{"0.000", 1}}},
        {"a minus typed before 7.000 stays", "-7.000", 1, 5.0, {{"-7.000", 2}}},
        {"7 typed before the 4 of 4.000 is held to the bound", "74.000", 1, 5.0, {{"5.000", 3}}},
        {"a second integer digit after the first is discarded", "27.500", 2, 5.0, {{"2.500", 3}}},
        {"second integer digit of a negative number", "-72.500", 2, 5.0, {{"-7.500", 4}}},
        {"a decimal erased: the zero is put back", "2.00", 3, 5.0, {{"2.000", 3}}},
        {"the integer digit of a negative number erased", "-.500", 2, 5.0, {{"-0.500", 2}}},
        {"a minus typed before a zero survives", "-0.000", 1, 5.0, {{"-0.000", 2}}},
        {"a fourth decimal is rounded away", "1.2346", 6, 5.0, {{"1.235", 7}}},
        {"blanks are removed", "1 .250", 2, 5.0, {{"1.250", 3}}},
        {"a value above 9 over the bound", "9.500", 1, 5.0, {{"5.000", 1}}},
        {"4 over the RMS bound", "4", 1, kRms, {{"3.536", 3}}},
        {"a minus inside the number", "2.5-00", 4, 5.0, std::nullopt},
        {"a lone minus", "-", 1, 5.0, std::nullopt},
        {"a letter", "a", 1, 5.0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(z210::NormalizeVoltageText(c.text, c.caret, c.limit), c.expected) << c.what;
}

// FilterVoltageKey decides from the edit kind, the key, the text and the 1-based caret whether the
// key passes, is dropped or commits. A verdict may also carry a replacement text or caret, which
// the LineEdit model applies before it looks at the action.
TEST(VoltageText, VoltageKeysPassDropOrCommit) {
    struct Case {
        VoltageEdit edit;
        EditKey key;
        const char* text;
        int caret;
        KeyVerdict expected;
    };
    const KeyVerdict pass{};
    // Dropped with neither a text nor a caret, so the key changes nothing.
    const KeyVerdict drop{KeyAction::Drop, {}, {}};
    // Minus passes for a level and an offset but is dropped for an amplitude. Backspace on empty
    // text restores "0.000". A Backspace that would erase the only integer digit (caret 2 of
    // "2.500", caret 3 of "-2.500") is dropped but moves the caret back one. Delete with the point
    // after the cursor (caret 2) is dropped.
    const Case cases[] = {
        {VoltageEdit::ConstLevel, Char('7'), "2.500", 1, pass},
        {VoltageEdit::SineAmplitude, Char('0'), "2.500", 3, pass},
        {VoltageEdit::ConstLevel, Char('-'), "2.500", 1, pass},
        {VoltageEdit::SineOffset, Char('-'), "2.500", 1, pass},
        {VoltageEdit::SineAmplitude, Char('-'), "2.500", 1, drop},
        {VoltageEdit::ConstLevel, Char('.'), "2.500", 2, drop},
        {VoltageEdit::ConstLevel, Char('a'), "2.500", 1, drop},
        {VoltageEdit::SineOffset, Char(' '), "2.500", 1, drop},
        {VoltageEdit::ConstLevel, Char(U'ж'), "2.500", 1, drop},
        {VoltageEdit::ConstLevel, Char('\x16'), "2.500", 1, drop},
        {VoltageEdit::ConstLevel, kBackspace, "", 1, {KeyAction::Pass, "0.000", 1}},
        {VoltageEdit::ConstLevel, kBackspace, "2.500", 2, {KeyAction::Drop, {}, 1}},
        {VoltageEdit::ConstLevel, kBackspace, "-2.500", 3, {KeyAction::Drop, {}, 2}},
        {VoltageEdit::ConstLevel, kBackspace, "2.500", 3, pass},
        {VoltageEdit::SineAmplitude, kDelete, "2.500", 2, drop},
        {VoltageEdit::SineAmplitude, kDelete, "2.500", 1, pass},
        {VoltageEdit::SineOffset, kEnter, "2.500", 1, {KeyAction::Commit, {}, {}}},
        {VoltageEdit::ConstLevel, kArrow, "2.500", 2, pass},
    };
    for (const Case& c : cases)
        EXPECT_EQ(z210::FilterVoltageKey(c.edit, c.key, c.text, c.caret), c.expected)
            << c.text << " caret " << c.caret << " key " << static_cast<uint32_t>(c.key.character);
}

// The frequency filter sees only the key, not the text. Minus and point pass here, unlike in the
// amplitude edit, while comma, blank, letters and Cyrillic are dropped.
TEST(VoltageText, FrequencyKeysPassDropOrCommit) {
    for (const EditKey key : {Char('0'), Char('9'), Char('-'), Char('.'), kBackspace, kDelete, kArrow})
        EXPECT_EQ(z210::FilterFrequencyKey(key), KeyAction::Pass) << static_cast<uint32_t>(key.character);
    for (const EditKey key : {Char('a'), Char(','), Char(' '), Char(U'ж')})
        EXPECT_EQ(z210::FilterFrequencyKey(key), KeyAction::Drop) << static_cast<uint32_t>(key.character);
    EXPECT_EQ(z210::FilterFrequencyKey(kEnter), KeyAction::Commit);
}

// A level or an offset is bounded by 5 V whatever the frequency text. An amplitude is bounded by
// kRms once the frequency exceeds 0.001 ("0.0011"), and by 5 V at 0.001 and below. It has no bound
// (nullopt) when the frequency text is empty or unreadable.
TEST(VoltageText, TheBoundWhileTypingDependsOnTheEditAndTheFrequency) {
    struct Case {
        VoltageEdit edit;
        const char* frequency;
        std::optional<double> limit;
    };
    const Case cases[] = {
        {VoltageEdit::ConstLevel, "abc", 5.0},      {VoltageEdit::SineOffset, "", 5.0},
        {VoltageEdit::SineAmplitude, "1.000", kRms}, {VoltageEdit::SineAmplitude, "0.0011", kRms},
        {VoltageEdit::SineAmplitude, "0.001", 5.0},  {VoltageEdit::SineAmplitude, "0.000", 5.0},
        {VoltageEdit::SineAmplitude, "", std::nullopt}, {VoltageEdit::SineAmplitude, "x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(z210::VoltageUpperLimit(c.edit, c.frequency), c.limit) << c.frequency;
}

// CommitLevel trims blanks, rounds to three decimals and clamps to ±5 V. "-0.0001" rounds to zero
// and is written "0.000" without a sign, empty text becomes "0.000", and unreadable text gives
// nullopt.
TEST(VoltageText, EnterCommitsALevelClampedToFiveVolts) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"-7.000", "-5.000"}, {"7", "5.000"},         {"", "0.000"},        {" 2.5 ", "2.500"},
        {"1.2344", "1.234"},  {"-0.0001", "0.000"},   {"abc", std::nullopt}, {"2.5-00", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(z210::CommitLevel(text), expected) << text;
}

// With a nonzero frequency the amplitude is made positive and held to kRms, so "5.000" at "1.000"
// becomes "3.536"; at frequency 0 only the 5 V top applies. An empty frequency is taken as
// "1.000", so "4" with no frequency is held to 3.536. "500" is kept as 500.000, without the 400
// cap of CommitFrequency.
TEST(VoltageText, EnterCommitsASineAmplitudeWithItsFrequency) {
    struct Case {
        const char* amplitude;
        const char* frequency;
        std::optional<z210::SineTexts> expected;
    };
    const Case cases[] = {
        {"5.000", "1.000", {{"3.536", "1.000"}}},  {"5.000", "0.000", {{"5.000", "0.000"}}},
        {"7", "0.000", {{"5.000", "0.000"}}},      {"-2.000", "1.000", {{"2.000", "1.000"}}},
        {"-7.000", "0.000", {{"-7.000", "0.000"}}},  // no lower bound without a frequency
        {"", "", {{"0.000", "1.000"}}},            {"4", "", {{"3.536", "1.000"}}},
        {"1", "500", {{"1.000", "500.000"}}},      {"1", "x", std::nullopt},
        {"x", "1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(z210::CommitSineAmplitude(c.amplitude, c.frequency), c.expected) << c.amplitude << " @ " << c.frequency;
}

// The frequency is rounded to three decimals, negatives are raised to 0 and values are capped at
// 400, so "500" becomes "400.000". The amplitude is then re-bounded for that frequency and the
// label is chosen. Unlike CommitSineAmplitude, at frequency 0 the amplitude is clamped to ±5 V
// ("-7.000" becomes "-5.000"), and an empty amplitude becomes "1.000", not "0.000".
TEST(VoltageText, EnterCommitsAFrequencyClampsTheAmplitudeAndSetsTheLabel) {
    struct Case {
        const char* frequency;
        const char* amplitude;
        std::optional<z210::FrequencyCommit> expected;
    };
    const Case cases[] = {
        {"0.0005", "1.000", {{"0.000", "1.000", kPlain}}},
        {"400", "1.000", {{"400.000", "1.000", kRmsLabel}}},
        {"500", "1", {{"400.000", "1.000", kRmsLabel}}},
        {"0.002", "1.000", {{"0.002", "1.000", kRmsLabel}}},
        {"1.000", "5.000", {{"1.000", "3.536", kRmsLabel}}},
        {"0.000", "5.000", {{"0.000", "5.000", kPlain}}},
        {"0.000", "-7.000", {{"0.000", "-5.000", kPlain}}},
        {"1.000", "-2.000", {{"1.000", "2.000", kRmsLabel}}},
        {"0.001", "5", {{"0.001", "5.000", kPlain}}},
        {"-3", "1", {{"0.000", "1.000", kPlain}}},
        {"", "", {{"0.000", "1.000", kPlain}}},
        {"abc", "1", std::nullopt},
        {"1", "x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(z210::CommitFrequency(c.frequency, c.amplitude), c.expected) << c.frequency << " / " << c.amplitude;
}

// The boundary is strict: 0.0011 already gives the RMS label, while 0.001 does not.
TEST(VoltageText, TheAmplitudeLabelTurnsRmsAboveOneHertz) {
    EXPECT_EQ(z210::AmplitudeLabel(0.0011), kRmsLabel);
    EXPECT_EQ(z210::AmplitudeLabel(0.001), kPlain);
    EXPECT_EQ(z210::AmplitudeLabel(0.0), kPlain);
}

// A line edit as QLineEdit keeps it (0-based cursor, a selection), driven the way the panel's key
// and change handlers will drive it with the rules above.
struct LineEdit {
    VoltageEdit edit = VoltageEdit::SineAmplitude;
    double limit = kRms;
    std::string text;
    int cursor = 0;
    int selectionStart = -1;  // -1: no selection
    int selectionLength = 0;

    void SelectAll() {
        selectionStart = 0;
        selectionLength = static_cast<int>(text.size());
        cursor = selectionLength;
    }

    // The filter's replacement text and caret are applied even when the key is then dropped, which
    // is how a dropped Backspace still moves the cursor. Only a passed key changes the text, and
    // only a changed text is normalised and written back with its caret.
    void Press(EditKey key) {
        // With a selection, the caret is counted from the selection's start, since a typed key
        // replaces the selection there.
        const int caret = (selectionStart >= 0 ? selectionStart : cursor) + 1;
        const KeyVerdict verdict = z210::FilterVoltageKey(edit, key, text, caret);
        if (verdict.text) SetText(*verdict.text);
        if (verdict.caret) MoveCursor(*verdict.caret - 1);
        if (verdict.action != KeyAction::Pass) return;
        const std::string before = text;
        bool typed = false;
        if (selectionStart >= 0) {
            text.erase(static_cast<size_t>(selectionStart), static_cast<size_t>(selectionLength));
            cursor = selectionStart;
            selectionStart = -1;
            // With a selection, Backspace and Delete only remove the selected text; turning them
            // into Other keeps the branches below from erasing one more character.
            if (key.kind == KeyKind::Backspace || key.kind == KeyKind::Delete) key.kind = KeyKind::Other;
        }
        if (key.kind == KeyKind::Character) {
            text.insert(static_cast<size_t>(cursor), 1, static_cast<char>(key.character));
            ++cursor;
            typed = true;
        } else if (key.kind == KeyKind::Backspace && cursor > 0) {
            text.erase(static_cast<size_t>(--cursor), 1);
        } else if (key.kind == KeyKind::Delete && cursor < static_cast<int>(text.size())) {
            text.erase(static_cast<size_t>(cursor), 1);
        }
        if (text == before) return;
        // After typing, the cursor sits just past the new character, which is that character's
        // 1-based index. After an erase, cursor plus one is the 1-based index of the character
        // after the cursor.
        const auto normalised = z210::NormalizeVoltageText(text, typed ? cursor : cursor + 1, limit);
        // A fatal assertion in this void helper returns from Press only; the test still records
        // the failure.
        ASSERT_TRUE(normalised) << text;
        SetText(normalised->text);
        MoveCursor(normalised->caret - 1);
    }

    // Setting the text puts the cursor at its end and drops any selection, so a verdict's caret
    // must be applied after it.
    void SetText(const std::string& t) {
        text = t;
        cursor = static_cast<int>(t.size());
        selectionStart = -1;
    }
    void MoveCursor(int at) { cursor = std::clamp(at, 0, static_cast<int>(text.size())); }
};

// Each case starts from "2.500". For "3 over everything", the selection starts at 0, so the filter
// sees caret 1. The selection is erased and "3" is inserted with the cursor at 1. Normalising
// ("3", 1) gives "3.000" with caret 3, which leaves the cursor at 2.
TEST(VoltageText, KeySequencesInALineEdit) {
    struct Case {
        const char* what;
        VoltageEdit edit;
        double limit;
        int cursor;  // -1: select all
        std::vector<EditKey> keys;
        const char* text;
        int cursorAfter;
    };
    const Case cases[] = {
        {"7 before the 2", VoltageEdit::SineAmplitude, kRms, 0, {Char('7')}, "3.536", 2},
        {"1 after the point", VoltageEdit::SineAmplitude, kRms, 2, {Char('1')}, "2.150", 3},
        {"3 over everything", VoltageEdit::SineAmplitude, kRms, -1, {Char('3')}, "3.000", 2},
        {"Backspace right before the point", VoltageEdit::ConstLevel, 5.0, 1, {kBackspace}, "2.500", 0},
        {"Delete right before the point", VoltageEdit::ConstLevel, 5.0, 1, {kDelete}, "2.500", 1},
        {"everything erased", VoltageEdit::ConstLevel, 5.0, -1, {kBackspace}, "0.000", 0},
        {"a letter and a blank", VoltageEdit::SineOffset, 5.0, 2, {Char('x'), Char(' ')}, "2.500", 2},
        {"minus, then 7 over the 2", VoltageEdit::ConstLevel, 5.0, 0, {Char('-'), Char('7')}, "-7.500", 3},
        {"decimals typed in a row", VoltageEdit::ConstLevel, 5.0, 2, {Char('1'), Char('2'), Char('3')}, "2.123", 5},
        {"a decimal erased", VoltageEdit::ConstLevel, 5.0, 3, {kBackspace}, "2.000", 2},
    };
    for (const Case& c : cases) {
        LineEdit line{c.edit, c.limit, "2.500", c.cursor};
        // The -1 first goes into cursor through the aggregate; SelectAll then overwrites it.
        if (c.cursor < 0) line.SelectAll();
        for (const EditKey& key : c.keys) line.Press(key);
        EXPECT_EQ(line.text, c.text) << c.what;
        EXPECT_EQ(line.cursor, c.cursorAfter) << c.what;
    }
}

}  // namespace
