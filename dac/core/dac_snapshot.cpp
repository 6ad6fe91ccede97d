/*
 * Turns the window's snapshot into a run set-up. It copies the rate and, for each channel that
 * takes part, rejects NaN values and converts an RMS sine amplitude to a peak.
 */
#include "dac/core/dac_snapshot.h"

#include <cmath>

namespace z210 {

std::optional<DacSetup> ReadDacSetup(const DacRunSnapshot& snapshot) {
    DacSetup setup;
    setup.dacFreqHz = snapshot.dacFreqHz;
    for (size_t c = 0; c < setup.channels.size(); ++c) {
        const DacChannelValues& values = snapshot.channels[c];
        if (!snapshot.dacChecked || !values.enabled) continue;
        // All four values are checked whatever the signal type, so a NaN in an unused field also
        // fails the run.
        for (const double value : {values.constLevel, values.amplitude, values.frequencyKhz, values.offset})
            if (std::isnan(value)) return std::nullopt;
        // Example: 1 V entered as RMS becomes about 1.414 V peak.
        const double peakPerEntered = snapshot.amplitudeType == AmplitudeType::Rms ? std::sqrt(2.0) : 1.0;
        setup.channels[c] = {true, values.signalType, values.constLevel, values.amplitude * peakPerEntered,
                             values.frequencyKhz, values.offset};
    }
    return setup;
}

}  // namespace z210
