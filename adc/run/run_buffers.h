// The buffers of one acquisition run, with its window and spectrum analyser: made once by the
// run's set-up, reused by every record, released when the run ends.
#pragma once

#include <cstdint>
#include <memory>

#include "adc/core/block_spectrum.h"
#include "adc/core/measurement.h"
#include "adc/core/record_sizing.h"
#include "adc/core/spectrum_analyzer.h"
#include "adc/run/step_result.h"
#include "adc/core/stop_flags.h"

namespace z210 {

struct RunBuffers {
    std::unique_ptr<uint32_t[]> rcvBuf;              // the record's words as received
    std::unique_ptr<double[]> adcData;               // the record in volts, frame after frame
    std::unique_ptr<double[]> adcDataPerChannel;     // the N samples of up to 8 channels being measured
    std::unique_ptr<double[]> window;                // the N window values
    std::unique_ptr<double[]> fftAdcDataPerChannel;  // spectrum method: transform, then magnitudes
    std::unique_ptr<TSpectrumAnalyzer> analyzer;     // spectrum method and sine fit
    std::unique_ptr<double[]> windowedChannel;       // sine fit: the windowed copy its spectrum is taken of
    std::unique_ptr<BlockSpectrum> blocks;           // sum method: its look at the record's spectrum
    QualityInputs quality;                           // what the readings' uncertainties need of the window
    double windowSum = 0.0;                          // sum method: N c0
    double windowPower = 0.0;                        // spectrum method: the window's mean square
};

// Allocates the buffers for records of `size` and makes the measurement window, for the spectrum
// method and the sine fit through the run's analyser, whose window and transform watch `terminated`. Fails with
// the text of the buffer or analyser that cannot be made (kNoSampleText when N is 0). A stop request while the
// window is made leaves it unfinished; the caller's stop check follows.
StepResult MakeRunBuffers(const RecordSize& size, const std::atomic<bool>& terminated, RunBuffers& buffers);

}  // namespace z210
