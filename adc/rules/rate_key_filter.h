// The keys the ADC-frequency field accepts while the user types a frequency.
#pragma once

namespace z210 {

inline constexpr char32_t kBackspaceKey = 8;
inline constexpr char32_t kEnterKey = 13;

enum class RateKeyAction {
    Pass,    // the key edits the text
    Commit,  // Enter: confirm the entry
    Drop,    // the key is swallowed
};

// Digits, "-", "." and Backspace pass; Enter commits; every other key is dropped.
RateKeyAction FilterRateKey(char32_t key);

}  // namespace z210
