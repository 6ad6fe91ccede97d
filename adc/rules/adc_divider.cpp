/*
 * Turns a request in kHz into the reference frequency's divider, rounded to nearest and raised to
 * the averaging factor. It also lowers the averaging factor when a request leaves no room for it.
 * Both refuse the same bad inputs in the same order. Example: 50 MHz and 1000 kHz give 50, raised
 * to 64 under factor 64.
 */
#include "adc/rules/adc_divider.h"

#include <algorithm>
#include <cmath>

namespace z210 {

namespace {

bool PositiveFinite(double v) { return std::isfinite(v) && v > 0; }

// The rounded quotient, kept as a double so that a huge one can be compared before conversion.
double RoundedDivider(double refHz, double requestedKhz) { return std::floor(refHz / (requestedKhz * 1000.0) + 0.5); }

DividerStatus CheckInputs(double refHz, double requestedKhz) {
    // The request is checked first, so when both inputs are bad the status is BadRequest.
    if (!PositiveFinite(requestedKhz)) return DividerStatus::BadRequest;
    if (!PositiveFinite(refHz)) return DividerStatus::BadReference;
    return DividerStatus::Ok;
}

}  // namespace

DividerResult AdcDivider(double refHz, double requestedKhz, uint32_t averagingFactor) {
    if (const DividerStatus status = CheckInputs(refHz, requestedKhz); status != DividerStatus::Ok)
        return {status, 0};
    const double divider = RoundedDivider(refHz, requestedKhz);
    // Compared as a double before the cast, since a quotient past the uint32_t range would not
    // convert.
    if (divider > kMaxAdcDivider) return {DividerStatus::OverRange, 0};
    return {DividerStatus::Ok, std::max({static_cast<uint32_t>(divider), averagingFactor, 1u})};
}

AveragingResult AveragingForRequest(double refHz, double requestedKhz, uint32_t averagingFactor) {
    const uint32_t factor = std::max(averagingFactor, 1u);
    if (const DividerStatus status = CheckInputs(refHz, requestedKhz); status != DividerStatus::Ok)
        return {status, factor};
    // The divider is cast only when it is below the factor, so no range check is needed. Example:
    // 50 MHz, 2000 kHz and factor 32 give divider 25 and factor 25.
    const double divider = RoundedDivider(refHz, std::min(requestedKhz, kMaxRequestedKhz));
    if (divider >= factor) return {DividerStatus::Ok, factor};
    return {DividerStatus::Ok, std::max(static_cast<uint32_t>(divider), 1u)};
}

uint32_t AveragingFactorOfIndex(int averagingIndex) {
    const bool listed = averagingIndex >= 0 && averagingIndex < static_cast<int>(Z210_AVERAGING_MAX);
    return listed ? static_cast<uint32_t>(averagingIndex) + 1 : 1;
}

int AveragingIndexOfFactor(uint32_t averagingFactor) {
    return static_cast<int>(std::clamp(averagingFactor, 1u, Z210_AVERAGING_MAX)) - 1;
}

}  // namespace z210
