// A message for the user about a failed ADC set-up step: the dialog's caption and text.
#pragma once

#include <string>

namespace z210 {

struct AdcMessage {
    std::string caption;
    std::string text;
    bool operator==(const AdcMessage&) const = default;
};

}  // namespace z210
