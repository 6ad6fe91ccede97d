/*
 * Picks a time unit for the axis span, with inclusive limits: 120 s stays in seconds.
 */
#include "time_unit.h"

namespace z210::plots {

TimeUnit ChooseTimeUnit(double spanSeconds) {
    if (spanSeconds <= 120.0) return {"с", 1.0};
    if (spanSeconds <= 7200.0) return {"мин", 60.0};
    return {"ч", 3600.0};
}

}  // namespace z210::plots
