// Programming the ADC conversion frequency of the open device from a requested frequency, and
// reading back the frequencies the device really uses.
#pragma once

#include <cstdint>
#include <optional>

#include "adc/rules/adc_message.h"
#include "z210api.h"

namespace z210 {

inline constexpr const char* kSetAdcRateCaption = "Ошибка SetAdcRate()!";
inline constexpr const char* kNoReferenceText = "Не могу получить значения опорной частоты!";
inline constexpr const char* kDividerOverRangeText =
    "Делитель опорной частоты превылил максимально допустимиое значение!";
inline constexpr const char* kDividerRefusedText = "Не могу установить требуемый делитель опорной частоты!";
inline constexpr const char* kDelayRefusedText = "Не могу установить значения межкадровой задержки!";
inline constexpr const char* kReadBackFailedText = "Не могу прочитаем реально установленные параметры работы АЦП!";
// A frequency entry that is no number, or no positive one: text and caption of the rate field.
inline constexpr const char* kConversionErrorText = "Обнаружена ошибка преобразования строки в число.";
inline constexpr const char* kRateEntryConversionCaption = "Ошибка AdcRateLMDEditKeyPress()!!!";

enum class RateOutcome {
    Programmed,
    BadRequest,      // the request is not a positive finite number: nothing sent, nothing read
    NoReference,     // Z210_GetRefFreqValue failed or gave no positive finite frequency
    OverRange,       // the divider would exceed 2^20: nothing sent
    DividerRefused,  // Z210_SetAdcFreqDivider failed
    DelayRefused,    // Z210_SetAdcInterframeDelay failed
    ReadBackFailed,  // Z210_GetAdcFreq failed
};

struct AdcRateResult {
    RateOutcome outcome = RateOutcome::Programmed;
    double adcFreq = 0;    // Hz, as the device reports it, when Programmed
    double frameFreq = 0;  // Hz, as the device reports it, when Programmed
    AdcMessage message;    // when not Programmed: caption and text to show
};

// The device's reference frequency, when it gives a positive finite one.
std::optional<double> ReadReferenceHz(Z210_HANDLE handle);

// Reads the reference, computes the divider (AdcDivider) for requestedKhz and the averaging
// factor, sets it with an inter-frame delay of 0 and reads back the ADC and frame frequencies.
// Stops at the first failure. Failures are captioned kSetAdcRateCaption, except a bad request,
// which reads as a conversion error of the rate field.
AdcRateResult ProgramAdcRate(Z210_HANDLE handle, double requestedKhz, uint32_t averagingFactor);

}  // namespace z210
