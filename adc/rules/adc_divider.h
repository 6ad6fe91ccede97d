// The ADC conversion frequency as a divider of the reference frequency, and the averaging factor
// that a requested frequency leaves room for.
#pragma once

#include <cstdint>

#include "z210api.h"

namespace z210 {

// The largest divider the device takes (2^20).
inline constexpr uint32_t kMaxAdcDivider = Z210_DIVIDER_MAX;
// The highest frequency the averaging factor is lowered for, in kHz.
inline constexpr double kMaxRequestedKhz = 2000.0;

enum class DividerStatus {
    Ok,
    BadRequest,    // the requested frequency is not a positive finite number
    BadReference,  // the reference frequency is not a positive finite number
    OverRange,     // the divider would exceed kMaxAdcDivider
};

struct DividerResult {
    DividerStatus status = DividerStatus::Ok;
    uint32_t divider = 0;  // when Ok: at least max(averagingFactor, 1)
};

// divider = integer part of (refHz / (requestedKhz x 1000) + 0.5), refused above 2^20, then
// raised to the averaging factor, which is the smallest divider the averaging allows.
DividerResult AdcDivider(double refHz, double requestedKhz, uint32_t averagingFactor);

struct AveragingResult {
    DividerStatus status = DividerStatus::Ok;  // Ok, BadRequest or BadReference
    uint32_t factor = 1;                       // at least 1
};

// The averaging factor for a frequency entered by the user: the request is taken at most as
// kMaxRequestedKhz; when its rounded divider is below the factor, the factor drops to that divider
// (never below 1), so that the request can be reached. Otherwise the factor stays. A factor of 0
// counts as 1.
AveragingResult AveragingForRequest(double refHz, double requestedKhz, uint32_t averagingFactor);

// The averaging factor of an averaging-list index (0 " Откл." is factor 1, index k is k + 1), and
// back. An index outside the list (no selection) means no averaging.
uint32_t AveragingFactorOfIndex(int averagingIndex);
int AveragingIndexOfFactor(uint32_t averagingFactor);

}  // namespace z210
