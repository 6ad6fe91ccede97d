#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "decimal_text.h"

namespace z210 {

QString FormatFloat(const QString& pattern, double value) {
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    constexpr int kMostDecimals = 20;
    const int decimals = point < 0 ? 0 : static_cast<int>(std::min<qsizetype>(pattern.size() - point - 1, kMostDecimals));
    char text[400];  // the largest double has 309 digits before the point
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return QString();
    QString shown = QString::fromLatin1(text, result.ptr - text);
    // "-0.00": a value that rounds to zero is shown as zero.
    if (shown.startsWith(QLatin1Char('-')) && shown.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        shown.remove(0, 1);
    return shown;
}

double TextToFloat(const QString& text) {
    const std::string trimmed = text.trimmed().toStdString();
    if (const std::optional<double> value = ParseDecimal<double>(trimmed)) return *value;
    throw ConversionError("'" + text.toStdString() + "' is not a valid floating point value");
}

}  // namespace z210
