/*
 * Classifies a typed key by plain code-point comparisons; only the listed characters and Backspace
 * reach the text.
 */
#include "adc/rules/rate_key_filter.h"

namespace z210 {

RateKeyAction FilterRateKey(char32_t key) {
    if ((key >= U'0' && key <= U'9') || key == U'-' || key == U'.' || key == kBackspaceKey) return RateKeyAction::Pass;
    return key == kEnterKey ? RateKeyAction::Commit : RateKeyAction::Drop;
}

}  // namespace z210
