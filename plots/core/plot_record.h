// What the «Графики» page is fed with: the run's channels when a run starts, then each record's
// readings as it is measured, with the spectrum of one channel when the run computes spectra.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/measurement_kinds.h"
#include "adc/core/spectrum_snapshot.h"

namespace z210::plots {

enum class ValueKind : uint8_t { Ac, Dc, Frequency };
inline constexpr size_t kValueKindCount = 3;

enum class ReadingStatus : uint8_t { Ok, OverRange, NoSignal };

struct PlotChannel {
    int channel = 0;        // physical, 0-based: its panel is "Канал channel + 1"
    int rangeIndex = 0;     // 0 .. 5: 10, 5, 2, 1, 0.5 or 0.2 V
    int parameterType = 0;  // kParameterDc, kParameterAc or kParameterAcDc
};

struct PlotRun {
    std::vector<PlotChannel> channels;  // the measured channels, in the order of every record's readings
    ComputationMethod method = ComputationMethod::Sum;
    // What the log lines of every record repeat: the device's serial, the rate each channel was
    // sampled at and the samples per channel of a record.
    std::string serial;
    double frameHz = 0.0;
    uint32_t samples = 0;
};

struct PlotReading {
    double dc = 0.0;         // V
    double ac = 0.0;         // V, RMS or amplitude as the run measures it
    double frequency = 0.0;  // Hz
    ReadingStatus status = ReadingStatus::Ok;  // NoSignal: the values are none
};

struct PlotRecord {
    double seconds = 0.0;               // since the run started
    std::vector<PlotReading> readings;  // one per run channel, in PlotRun::channels' order
    // The chosen channel's spectrum of this record, or null; read during the call only.
    const SpectrumSnapshot* spectrum = nullptr;
    std::chrono::system_clock::time_point utc{};  // the record's end
};

}  // namespace z210::plots
