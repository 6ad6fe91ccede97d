// The acquisition run with the generator beside it on its own thread, as Z210_Measure runs it and
// the SCPI server runs its measurements and its outputs: the run's start handshake with the
// generator's preload, the generator's failure ending the run, and the generator ended and joined
// on every path.
#pragma once

#include <atomic>
#include <string>

#include "adc/run/acquisition_run.h"
#include "dac/core/dac_snapshot.h"
#include "z210binding.h"

namespace z210 {

// Raised by the run once its streams are enabled, and by the generator once its first block is in
// the device (or it has nothing to play); a failed preload never raises dacPreloaded. The caller
// may watch them.
struct RunHandshake {
    std::atomic<bool> adcStreamsReady{false};
    std::atomic<bool> dacPreloaded{false};
};

// How the generator ended: its failure's text ("генератор: ..." with the library's text for the
// failed operation), empty when it did not fail, and that operation.
struct GeneratorEnd {
    std::string text;
    LibraryCall call;
};

// Runs the acquisition of `acquisition` on h until `stop` is raised or the run fails (reported
// through view), with the generator of `dac` on its own thread when the set-up streams a DAC
// channel; a failure of the generator raises `stop`. Each input of the channel table is selected.
// The generator polls the handshake as often as the acquisition does (pauses.dacPoll).
GeneratorEnd RunWithGenerator(Z210_HANDLE h, const AcquisitionSetup& acquisition, const DacRunSnapshot& dac,
                              AcquisitionView& view, std::atomic<bool>& stop, RunHandshake& handshake,
                              const RunPauses& pauses = {});

}  // namespace z210
