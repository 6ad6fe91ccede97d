// Numbers as the windows show and take them, with "." as the decimal separator whatever the
// process locale.
#pragma once

#include <QString>

#include <stdexcept>
#include <string_view>

namespace z210 {

// The text of value for a pattern "0." followed by zero or more "0": that many decimals, rounded;
// "0." gives the whole number without a separator. A value that rounds to zero shows no minus sign.
QString FormatFloat(const QString& pattern, double value);

// UTF-8 text of the plain-C++ rules as the controls show it.
inline QString TextOf(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The conversion error a handler catches when a text is no number.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The number in text (blanks around it allowed, "." separator, optional exponent). Throws
// ConversionError for anything else, infinities and NaN included.
double TextToFloat(const QString& text);

}  // namespace z210
