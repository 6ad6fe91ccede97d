// One acquisition run of the multimeter, from the first stream stop to the stop sequence: set-up
// of the ADC (and of the DAC rate), the start handshake with the DAC output thread, and record
// after record received, converted, split per channel, measured and handed to the window, until
// a stop request or the first failure. Plain C++: the window is reached only through
// AcquisitionView, the other threads only through atomics.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "adc/run/acquisition_device.h"
#include "adc/run/acquisition_setup.h"
#include "adc/run/record_processing.h"
#include "z210api.h"

namespace z210 {

// The ADC side of a run once it is configured.
struct AdcRunShape {
    AdcRates rates;                  // the rates in use
    uint32_t lChannelCount = 0;      // L
    uint32_t samplesPerChannel = 0;  // N
    uint32_t recordWords = 0;        // N x L
    uint32_t recvBlockWords = 0;     // words per receive block
};

// What a run needs of its window. The run calls these on its own thread, one at a time, never
// while a device call is in flight; a GUI runs each as a synchronized step.
class AcquisitionView {
public:
    virtual ~AcquisitionView() = default;
    // The set-up begins: the run's set-up as the controls show it now.
    virtual AcquisitionSetup RunStarted() = 0;
    // The ADC is configured and the record sized (the record lasts N / frame rate).
    virtual void AdcConfigured(const AdcRunShape& shape) = 0;
    // The DAC output rate was set, or setting it failed: the rate as it now stands.
    virtual void DacRateSet(double dacFreq) = 0;
    // The run's streams have started (the DAC outputs play from now on). Nothing by default.
    virtual void StreamsStarted() {}
    // The words of a record have all arrived (the record ends now); its values follow. Nothing by
    // default; a view that only notes the time needs no synchronized step for it.
    virtual void RecordReceived() {}
    // The spectrum the signals asked for (or, asked to keep only, its transform), of the record
    // whose values follow; valid until then.
    virtual void SpectrumMeasured(const SpectrumSnapshot&) {}
    // A record was measured: show its values and blink the LED (the pause of the blink is the
    // view's). The ADC stream is off meanwhile; it is switched on again after this returns.
    virtual void ShowRecord(const RecordValues& values) = 0;
    // The run's first failure; the run ends after it. Later failures of the run are not reported.
    virtual void ReportError(const std::string& text) = 0;
};

// The flags a run shares with the other threads.
struct RunSignals {
    const std::atomic<bool>& terminated;    // the stop request of the run's thread
    std::atomic<bool>& adcStreamsReady;     // raised once the run's streams are enabled
    const std::atomic<bool>& dacPreloaded;  // raised by the DAC output thread after its preload
    const ChannelSelection& selected;       // read once per record
    // The spectrum the view wants (spectrum_request.h: none, a channel's to draw, or its transform
    // only kept), read once per record; none when null.
    const std::atomic<int>* spectrumChannel = nullptr;
};

// The poll for the stop of a run without ADC stream.
inline constexpr std::chrono::milliseconds kIdlePollPause{50};

// Pauses that pace the device at the start of a run, and the wait for the DAC preload: a first
// wait, then a poll; and how often a run without ADC stream looks for its stop.
struct RunPauses {
    std::chrono::milliseconds beforeStart{100};  // before the first stream stop
    std::chrono::milliseconds beforeSetUp{100};  // between RunStarted and the set-up's stream stop
    std::chrono::milliseconds dacFirstWait{100};
    std::chrono::milliseconds dacPoll{20};
    std::chrono::milliseconds idlePoll{kIdlePollPause};
};

// Runs one acquisition on the open device h and returns when it has ended: after a stop request,
// or after the first failure (reported through view.ReportError). In every case the stop
// sequence has disabled and, when that worked, stopped the streams, and every buffer of the run
// is released. An exception from the set-up or the records (a view step included) is reported as
// kRunExceptionText and the stop sequence follows.
void RunAcquisition(Z210_HANDLE h, AcquisitionView& view, const RunSignals& runSignals, const RunPauses& pauses = {});

}  // namespace z210
