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

// One channel's reading of a record: DC, AC and frequency (0 where nothing was computed), and
// what the record says about them.
struct ChannelReading : ChannelValues {
    // The record holds a sample at its range's full-scale code, of either sign: the input exceeds
    // the range and the values are those of a clipped signal (they are still computed).
    bool overRange = false;
    // Spectrum method: the AC band held no power (kNoSignalText); the values were not measured.
    bool noSignal = false;
};

// Per physical channel.
using RecordValues = std::array<ChannelReading, kAdcChannelCount>;

// A sample (converted to volts) at or beyond this share of its range's full-scale voltage is at
// the full-scale code: the margin, 1e-5 of the range (60 of its 6,000,000 codes), covers the
// rounding of the clipped code and of its conversion.
inline constexpr double kFullScaleShare = 1.0 - 1e-5;

struct RecordShape {
    uint32_t samplesPerChannel = 0;  // N
    uint32_t lChannelCount = 0;      // L: values per frame in AdcData
    double frameFreq = 0.0;          // Hz in use
};

// Measures the record in buffers.adcData (N frames of L values) into `values`, which it first
// sets to 0; the buffers are the ones MakeRunBuffers made for the set-up's method. Channels are
// taken in order 0..31, each when it is selected now and has a logical channel, with a stop check
// after each; each reading says whether its samples reached the full-scale code of the range its
// logical channel was programmed with. Stopped when a stop condition ended the loop. A channel
// whose AC band had no power: with setup.noSignalEndsRun, NoSignal and the loop ends there;
// without, its reading says noSignal (values 0) and the loop goes on.
// With the spectrum method and a snapshot whose channel is measured, the snapshot receives that
// channel's magnitudes, the peak the spectrum method finds in them and its band, right after the
// channel's measurement (valid is cleared first and set only then); with keepOnly, a copy of the
// channel's transform instead (emptied first, filled only then) and nothing computed. Its vectors
// keep their capacity from record to record. Without a snapshot the record costs what it did.
MeasureOutcome MeasureRecord(const AcquisitionSetup& setup, const RecordShape& shape, RunBuffers& buffers,
                             const ChannelSelection& selected, const StopFlags& stop, RecordValues& values,
                             SpectrumSnapshot* snapshot = nullptr);

}  // namespace z210
