/*
 * Turns a requested ADC frequency into a divider of the device's reference frequency and programs
 * it. ProgramAdcRate returns a captioned message at the first failure. The reference read feeds
 * AdcDivider. Its divider is written before the inter-frame delay and the read-back, so the
 * frequencies returned are the ones the device reports after both writes.
 */
#include "adc/rules/adc_rate_device.h"

#include <cmath>

#include "adc/rules/adc_divider.h"

namespace z210 {

namespace {

// Every device-side failure shares kSetAdcRateCaption; only the request check in ProgramAdcRate
// builds its own caption.
AdcRateResult Failure(RateOutcome outcome, const char* text) {
    AdcRateResult result;
    result.outcome = outcome;
    result.message = {kSetAdcRateCaption, text};
    return result;
}

}  // namespace

std::optional<double> ReadReferenceHz(Z210_HANDLE handle) {
    double hz = 0;
    // A reference of 0, a negative one, NaN or infinity counts as absent, so AdcDivider only ever
    // gets a positive finite reference.
    if (Z210_GetRefFreqValue(handle, &hz) != Z210_OK || !std::isfinite(hz) || hz <= 0) return std::nullopt;
    return hz;
}

AdcRateResult ProgramAdcRate(Z210_HANDLE handle, double requestedKhz, uint32_t averagingFactor) {
    // A NaN, infinite, zero or negative request returns here, before any device call.
    if (!std::isfinite(requestedKhz) || requestedKhz <= 0) {
        AdcRateResult result;
        result.outcome = RateOutcome::BadRequest;
        result.message = {kRateEntryConversionCaption, kConversionErrorText};
        return result;
    }
    const std::optional<double> ref = ReadReferenceHz(handle);
    if (!ref) return Failure(RateOutcome::NoReference, kNoReferenceText);
    const DividerResult divider = AdcDivider(*ref, requestedKhz, averagingFactor);
    if (divider.status == DividerStatus::OverRange) return Failure(RateOutcome::OverRange, kDividerOverRangeText);
    if (Z210_SetAdcFreqDivider(handle, divider.divider) != Z210_OK)
        return Failure(RateOutcome::DividerRefused, kDividerRefusedText);
    if (Z210_SetAdcInterframeDelay(handle, 0) != Z210_OK) return Failure(RateOutcome::DelayRefused, kDelayRefusedText);
    AdcRateResult result;
    if (Z210_GetAdcFreq(handle, &result.adcFreq, &result.frameFreq) != Z210_OK)
        return Failure(RateOutcome::ReadBackFailed, kReadBackFailedText);
    return result;
}

}  // namespace z210
