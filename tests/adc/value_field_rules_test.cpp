// The value edits and unit labels of a channel panel for a checked channel, for a newly chosen
// parameter type under each computation method, and for an unchecked channel.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "adc/rules/value_field_rules.h"

namespace z210 {

// Readable failures: "on '--------'" / "off (keeps)" for each edit and label.
void PrintTo(const ValueFields& f, std::ostream* os) {
    // Prints on or off and the text the edit gets, or "(keeps)" when the optional is empty and the
    // edit keeps what it shows.
    const auto edit = [&](const ValueEditState& e) {
        *os << (e.enabled ? "on " : "off ");
        if (e.text)
            *os << "'" << *e.text << "'";
        else
            *os << "(keeps)";
    };
    // A label always has a text, which may be empty.
    const auto label = [&](const UnitLabelState& l) { *os << (l.enabled ? "on '" : "off '") << l.text << "'"; };
    *os << "{value1 ";
    edit(f.value1);
    *os << ", value2 ";
    edit(f.value2);
    *os << ", unit1 ";
    label(f.unit1);
    *os << ", unit2 ";
    label(f.unit2);
    *os << "}";
}

}  // namespace z210

namespace {

using z210::ComputationMethod;
using z210::ValueFields;

// An empty optional: the expected edit keeps its current text.
constexpr std::optional<std::string_view> kKeep;

// Value edits and unit labels: enabled, text.
ValueFields Fields(bool on1, std::optional<std::string_view> text1, bool on2, std::optional<std::string_view> text2,
                   bool unitOn1, std::string_view unit1, bool unitOn2, std::string_view unit2) {
    // The order is value1, value2, unit1, unit2, the same as in PrintTo.
    return {{on1, text1}, {on2, text2}, {unitOn1, unit1}, {unitOn2, unit2}};
}

// DC shows one value in millivolts with the second edit and label off; AC adds a second value in
// kilohertz; AC+DC shows two millivolt values.
const ValueFields kDc = Fields(true, kKeep, false, kKeep, true, "мВ", false, "");
const ValueFields kAc = Fields(true, kKeep, true, kKeep, true, "мВ", true, "кГц");
const ValueFields kAcDc = Fields(true, kKeep, true, kKeep, true, "мВ", true, "мВ");

// Types 0, 1 and 2 give the DC, AC and AC+DC fields; 3 and -1 give no fields.
TEST(ValueFields, CheckedChannelByParameterType) {
    const struct {
        int type;
        std::optional<ValueFields> expected;
    } cases[] = {
        {0, kDc}, {1, kAc}, {2, kAcDc}, {3, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(z210::CheckedChannelFields(c.type), c.expected) << "type " << c.type;
}

// Only type 1 differs by method: its second edit is cleared to dashes under both methods, and
// under Sum it is also disabled and loses its unit.
TEST(ValueFields, ChosenTypeClearsTheFrequencyThatOnlyTheSpectrumMethodMeasures) {
    const ValueFields acFft = Fields(true, kKeep, true, "--------", true, "мВ", true, "кГц");
    const ValueFields acSum = Fields(true, kKeep, false, "--------", true, "мВ", false, "");
    const struct {
        int type;
        ComputationMethod method;
        std::optional<ValueFields> expected;
    } cases[] = {
        {0, ComputationMethod::Fft, kDc},     {0, ComputationMethod::Sum, kDc},
        {1, ComputationMethod::Fft, acFft},   {1, ComputationMethod::Sum, acSum},
        {2, ComputationMethod::Fft, kAcDc},   {2, ComputationMethod::Sum, kAcDc},
        {3, ComputationMethod::Fft, std::nullopt}, {-1, ComputationMethod::Sum, std::nullopt},
    };
    // The failure message names the type and the method.
    for (const auto& c : cases)
        EXPECT_EQ(z210::TypeChosenFields(c.type, c.method), c.expected)
            << "type " << c.type << (c.method == ComputationMethod::Fft ? " fft" : " sum");
}

// Upper-case "FFT" gets the same fields as the Sum method, lower-case "fft" those of the spectrum
// method.
TEST(ValueFields, MethodTextOtherThanFftMeansTheSumRule) {
    EXPECT_EQ(z210::TypeChosenFields(1, z210::ComputationMethodFromText("FFT")),
              z210::TypeChosenFields(1, ComputationMethod::Sum));
    EXPECT_EQ(z210::TypeChosenFields(1, z210::ComputationMethodFromText("fft")),
              z210::TypeChosenFields(1, ComputationMethod::Fft));
}

TEST(ValueFields, UncheckedChannelShowsNoValueAndNoUnit) {
    // Both edits are disabled and show dashes; both labels are off and empty.
    EXPECT_EQ(z210::UncheckedChannelFields(), Fields(false, "--------", false, "--------", false, "", false, ""));
}

}  // namespace
