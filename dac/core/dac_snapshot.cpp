#include "dac/core/dac_snapshot.h"

#include <cmath>

#include "decimal_text.h"

namespace z210 {

std::optional<DacSetup> ReadDacSetup(const DacRunSnapshot& snapshot) {
    DacSetup setup;
    setup.dacFreqHz = snapshot.dacFreqHz;
    for (size_t c = 0; c < setup.channels.size(); ++c) {
        const DacChannelTexts& texts = snapshot.channels[c];
        if (!snapshot.dacChecked || !texts.enabled) continue;
        const std::optional<double> level = FieldNumber(texts.constLevel);
        const std::optional<double> amplitude = FieldNumber(texts.amplitude);
        const std::optional<double> frequency = FieldNumber(texts.frequency);
        const std::optional<double> offset = FieldNumber(texts.offset);
        if (!level || !amplitude || !frequency || !offset) return std::nullopt;
        const double peakPerEntered = snapshot.amplitudeType == AmplitudeType::Rms ? std::sqrt(2.0) : 1.0;
        setup.channels[c] = {true, texts.signalType, *level, *amplitude * peakPerEntered, *frequency, *offset};
    }
    return setup;
}

}  // namespace z210
