// The keys of the ADC-frequency field.
#include <gtest/gtest.h>

#include "adc/rules/rate_key_filter.h"

namespace {

using z210::RateKeyAction;

// Digits, '-', '.' and backspace (8) pass. Only carriage return (13) commits; line feed (10) and
// escape (27) are dropped. '/' and ':' sit just either side of '0'..'9' and test the digit range.
// Non-ASCII letters and digits are dropped, as is 0.
TEST(RateKeyFilter, DigitsSignPointAndBackspacePassEnterCommitsTheRestIsDropped) {
    const struct {
        char32_t key;
        RateKeyAction action;
    } cases[] = {
        {U'0', RateKeyAction::Pass},   {U'5', RateKeyAction::Pass},  {U'9', RateKeyAction::Pass},
        {U'-', RateKeyAction::Pass},   {U'.', RateKeyAction::Pass},  {8, RateKeyAction::Pass},
        {13, RateKeyAction::Commit},   {10, RateKeyAction::Drop},    {27, RateKeyAction::Drop},
        {U',', RateKeyAction::Drop},   {U'+', RateKeyAction::Drop},  {U'e', RateKeyAction::Drop},
        {U'a', RateKeyAction::Drop},   {U' ', RateKeyAction::Drop},  {U'/', RateKeyAction::Drop},
        {U':', RateKeyAction::Drop},   {U'б', RateKeyAction::Drop},  {U'٣', RateKeyAction::Drop},
        {0, RateKeyAction::Drop},
    };
    // The key is cast so the message prints its code number rather than a char32_t.
    for (const auto& c : cases)
        EXPECT_EQ(z210::FilterRateKey(c.key), c.action) << "key " << static_cast<uint32_t>(c.key);
}

}  // namespace
