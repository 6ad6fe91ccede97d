/*
 * For one value field, decides whether the reading's domain makes the value doubtful or, for a
 * frequency, leaves no number, and builds the hint text. The DC field follows only dcAffected and
 * its own uncertainty. The AC and frequency fields look at the domain first and otherwise fall
 * back to an uncertainty hint scaled to the unit shown.
 */
#include "adc/rules/reading_hints.h"

#include <cmath>
#include <cstdio>

namespace z210 {

namespace {

constexpr const char* kNoToneHint =
    "Тон не выделяется из шума (амплитуда ниже 20u): частота не определена";
constexpr const char* kFewCyclesHint =
    "В записи слишком мало периодов сигнала для метода: значение ненадёжно (удлините запись)";
constexpr const char* kBandEdgeHint =
    "Сигнал у половины частоты АЦП на канал: значение ненадёжно (повысьте частоту АЦП)";

// "u = 0.012 мВ (k = 1): ...": two significant digits.
std::string UncertaintyHint(double u, const char* unit) {
    char number[32];
    // %.2g keeps two significant digits: 0.01234 prints as 0.012.
    std::snprintf(number, sizeof number, "%.2g", u);
    return std::string("u = ") + number + " " + unit +
           " (k = 1): разброс от записи к записи по шуму самой записи, без погрешности калибровки прибора";
}

}  // namespace

FieldHint HintFor(FieldValue field, const ChannelValues& values) {
    FieldHint hint;
    const bool outOfBand = values.domain == ReadingDomain::FewCycles || values.domain == ReadingDomain::BandEdge;
    // Computed for every domain but used only when outOfBand holds.
    const char* why = values.domain == ReadingDomain::FewCycles ? kFewCyclesHint : kBandEdgeHint;
    if (field == FieldValue::Dc) {
        hint.doubtful = values.dcAffected;
        hint.hint = values.dcAffected ? kFewCyclesHint
                    : std::isfinite(values.dcU) ? UncertaintyHint(values.dcU * 1000, "мВ")
                                                : std::string();
        return hint;
    }
    // Only the frequency field loses its number without a tone; an AC field in the NoTone domain
    // falls through to its uncertainty hint.
    if (field == FieldValue::Frequency && values.domain == ReadingDomain::NoTone) {
        hint.noNumber = true;
        hint.hint = kNoToneHint;
        return hint;
    }
    if (outOfBand) {
        hint.doubtful = true;
        hint.hint = why;
        return hint;
    }
    // Scales the uncertainty to the displayed unit: volts times 1000 for mV, hertz divided by 1000
    // for kHz. For example, frequencyU = 25 gives 0.025 кГц.
    const double u = field == FieldValue::Ac ? values.acU * 1000 : values.frequencyU / 1000;
    if (std::isfinite(u)) hint.hint = UncertaintyHint(u, field == FieldValue::Ac ? "мВ" : "кГц");
    return hint;
}

}  // namespace z210
