/*
 * Checks the number text helpers and the LED widget. FormatFloat rounds to the decimals that a
 * pattern's zeros after the point give. TextToFloat accepts only point-decimal text, whatever the
 * C numeric locale, and throws ConversionError on anything else. LedWidget's shown colour and
 * painted pixel follow its value and its colours.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "led_widget.h"
#include "number_text.h"

namespace {

TEST(NumberText, FormatsThePatternsTheWindowsUse) {
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    // The zeros after the point set the decimals, and "0." gives none, so 12.7 rounds to 13 and
    // -3.2 to -3; -0.0004 at three decimals shows as 0.000, with no minus sign.
    const Case cases[] = {
        {"0.000", 1.0, "1.000"},      {"0.000", -0.0004, "0.000"}, {"0.0", 500.04, "500.0"},
        {"0.0", 62.5, "62.5"},        {"0.00", 1.3107, "1.31"},    {"0.", 12.7, "13"},
        {"0.", -3.2, "-3"},           {"0.00000", 1234.5, "1234.50000"},
        {"0.0000000000", 1.0 / 3, "0.3333333333"},                 {"0.00", -12.345678, "-12.35"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(z210::FormatFloat(QString::fromLatin1(c.pattern), c.value), QString::fromLatin1(c.text)) << c.pattern;
}

TEST(NumberText, ReadsNumbersWithThePointAndThrowsOnAnythingElse) {
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale, where available, changes nothing
    const std::pair<const char*, double> numbers[] = {{"1.5", 1.5}, {" 500 ", 500}, {"-0.25", -0.25},
                                                      {"+2", 2},    {"1e3", 1000},  {"0", 0}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(z210::TextToFloat(QString::fromLatin1(text)), value) << text;
    for (const char* text : {"", "1,5", "abc", "1.5.2", "--1", "+-1", "nan", "inf", "1e999", "0x10", "------"})
        EXPECT_THROW(z210::TextToFloat(QString::fromLatin1(text)), z210::ConversionError) << text;
    // Restores the C numeric locale so later tests in the process read numbers as before.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(LedWidget, ShowsItsOnOrOffColour) {
    z210::LedWidget led(nullptr, Qt::red, Qt::darkRed);
    EXPECT_FALSE(led.Value());
    EXPECT_EQ(led.ShownColor(), QColor(Qt::darkRed));
    led.SetValue(true);
    EXPECT_EQ(led.ShownColor(), QColor(Qt::red));
    led.SetColors(Qt::green, Qt::gray);
    EXPECT_EQ(led.ShownColor(), QColor(Qt::green));
    led.resize(16, 16);
    // At 16 by 16 the centre pixel (8, 8) is expected in the on colour, so painting follows
    // SetColors.
    EXPECT_EQ(led.grab().toImage().pixelColor(8, 8), QColor(Qt::green));
}

}  // namespace
