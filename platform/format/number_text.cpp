/*
 * Number texts for the windows, both ways, through the locale-free decimal routines.
 */
#include "number_text.h"

#include <optional>
#include <string>

#include "decimal_text.h"

namespace z210 {

QString FormatFloat(const QString& pattern, double value) {
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    // Decimals are the characters after the first ".": for "0.00" the point is at 1 and the size
    // 4, giving 2; no point gives 0.
    const int decimals = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
    return QString::fromStdString(FormatDecimal(value, decimals));
}

double TextToFloat(const QString& text) {
    const std::string trimmed = text.trimmed().toStdString();
    if (const std::optional<double> value = ParseDecimal<double>(trimmed)) return *value;
    throw ConversionError("'" + text.toStdString() + "' is not a valid floating point value");
}

}  // namespace z210
