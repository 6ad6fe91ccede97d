// The generator's signals in volts: the set-up of a run's two DAC channels and the synthesis of
// their samples.
//
// A sine sample's phase is computed from the sample's index in the run, not from a running time
// that grows by one sample period per sample: the phase stays exact to rounding level however long
// the run lasts, both channels share one time base, and block after block continues without a
// phase jump.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace z210 {

// Samples per channel in one block of output.
inline constexpr uint32_t kDacBlockSamples = 1048576;

// Items of the signal-type box.
inline constexpr int kConstantSignal = 0;
inline constexpr int kSineSignal = 1;

struct DacChannelSetup {
    bool enabled = false;
    int signalType = kConstantSignal;  // item index of the signal-type box; other values have no signal
    double constLevel = 0.0;           // V
    double amplitude = 0.0;            // sine peak, V
    double sineFreqKHz = 0.0;
    double offset = 0.0;  // sine offset, V
};

struct DacSetup {
    double dacFreqHz = 0.0;  // output rate of each channel
    std::array<DacChannelSetup, 2> channels{};
};

struct [[nodiscard]] SynthesisResult {
    std::string error;  // empty: the samples are written
    bool Ok() const { return error.empty(); }
};

// Writes samples firstSample, firstSample + 1, ... (indices in the run) of the channel with index
// `channel` (0 or 1) into `out`. Constant signal: constLevel. Sine: sample n is
//     sin(2 pi * sineFreqKHz * n * dt) * amplitude + offset,  dt = 1000 / dacFreqHz (ms),
// where the product sineFreqKHz * dt is taken exactly and the phase reduced to whole cycles before
// the sine, so every sample is within about 1e-14 * amplitude of the exact value for any index
// below 2^64. Any other signal type writes nothing and returns the report.
SynthesisResult SynthesizeChannel(const DacChannelSetup& setup, int channel, double dacFreqHz, uint64_t firstSample,
                                  std::span<double> out);

}  // namespace z210
