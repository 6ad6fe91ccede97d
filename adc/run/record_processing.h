// One converted record measured: each selected channel with a logical channel is taken out of
// the interleaved values and measured by the run's method.
#pragma once

#include <array>
#include <cstdint>

#include "adc/run/acquisition_setup.h"
#include "adc/core/measurement.h"
#include "adc/run/run_buffers.h"
#include "adc/core/spectrum_snapshot.h"
#include "adc/core/stop_flags.h"

namespace z210 {

// Per physical channel: DC, AC and frequency of the record (0 where nothing was computed).
using RecordValues = std::array<ChannelValues, kAdcChannelCount>;

struct RecordShape {
    uint32_t samplesPerChannel = 0;  // N
    uint32_t lChannelCount = 0;      // L: values per frame in AdcData
    double frameFreq = 0.0;          // Hz in use
};

// Measures the record in buffers.adcData (N frames of L values) into `values`, which it first
// sets to 0; the buffers are the ones MakeRunBuffers made for the set-up's method. Channels are taken in order 0..31, each when it is selected now and has a logical
// channel, with a stop check after each. Stopped when a stop condition ended the loop; NoSignal
// when a channel's AC band had no power (the loop ends there).
// With the spectrum method and a snapshot whose channel is measured, the snapshot receives that
// channel's magnitudes, peak and band right after its measurement (valid is cleared first, and set
// only then); its vector keeps its capacity from record to record.
MeasureOutcome MeasureRecord(const AcquisitionSetup& setup, const RecordShape& shape, RunBuffers& buffers,
                             const ChannelSelection& selected, const StopFlags& stop, RecordValues& values,
                             SpectrumSnapshot* spectrum = nullptr);

}  // namespace z210
