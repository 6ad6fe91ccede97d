// What an acquisition run is set up with: the channel table, the rates, the method, the streams
// and the ADC calibration pairs, taken from the controls when the run starts.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "calibration_table.h"
#include "adc/run/logical_channel.h"
#include "settings/measurement_kinds.h"

namespace z210 {

inline constexpr size_t kAdcChannelCount = 32;
inline constexpr int16_t kNoLogicalChannel = -1;

using LChannelMap = std::array<int16_t, kAdcChannelCount>;

constexpr LChannelMap NoLogicalChannels() {
    LChannelMap map{};
    map.fill(kNoLogicalChannel);
    return map;
}

struct AcquisitionSetup {
    // Streams of the run: Z210_STREAM_ADC, Z210_STREAM_DAC1, Z210_STREAM_DAC2.
    uint32_t streamMask = 0;
    // The DAC check box: the DAC output rate is set, even when no DAC channel takes part.
    bool setDacRate = false;

    // The logical channel table in logical order (entry k has logical = k), and per physical
    // channel its logical channel or kNoLogicalChannel.
    std::vector<LogicalChannelEntry> channelTable;
    LChannelMap lChannelOfChannel = NoLogicalChannels();
    // Per physical channel: parameter type (0 DC, 1 AC, 2 AC+DC), and range index (0..5) for the
    // display of its values.
    std::array<int, kAdcChannelCount> parType{};
    std::array<int, kAdcChannelCount> rangeIndex{};

    double adcFreq = 0.0;    // requested ADC conversion rate, Hz
    double frameFreq = 0.0;  // requested frame rate (samples per second of each channel), Hz
    double dacFreq = 0.0;    // requested DAC output rate, Hz
    double acquisitionTime = 0.75;  // s
    ComputationMethod method = ComputationMethod::Sum;
    AmplitudeType amplitudeType = AmplitudeType::Rms;
    // The working {offset, scale} pair of each ADC range, handed to the device.
    std::array<CoefPair, 6> adcCoefs{};
    // A channel without signal (spectrum method) ends the run with kNoSignalText, as in the
    // window; off, its reading says so and the record goes on with the other channels.
    bool noSignalEndsRun = true;
};

// Per physical channel: its panel is enabled and its channel box checked. The GUI thread keeps
// it up to date; the run reads it once per record.
using ChannelSelection = std::array<std::atomic<bool>, kAdcChannelCount>;

}  // namespace z210
