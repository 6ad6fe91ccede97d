// The device-library calls of an acquisition run, one function per step. Each returns success or
// the text to report; none shows anything.
#pragma once

#include <atomic>
#include <cstdint>

#include "adc/run/acquisition_setup.h"
#include "adc/run/step_result.h"
#include "z210api.h"

namespace z210 {

// Receive blocks wait this long for their words.
inline constexpr uint32_t kReceiveTimeoutMs = 500;

struct AdcRates {
    double adcFreq = 0.0;    // Hz
    double frameFreq = 0.0;  // Hz
};

// Disables every synchronous stream and, when that worked, stops the streams: the start of a run
// and its stop sequence.
StepResult DisableAndStopStreams(Z210_HANDLE h);
// Stops the streams before the set-up.
StepResult StopStreams(Z210_HANDLE h);

// The ADC side: the logical channel table (an empty one is refused; the entries' own results are
// not checked), the requested rates, the six ADC pairs, and the rates read back into `rates`.
StepResult ConfigureAdc(Z210_HANDLE h, const AcquisitionSetup& setup, AdcRates& rates);
// The DAC output rate: dacFreq in, the rate set out.
StepResult SetDacRate(Z210_HANDLE h, double& dacFreq);
// Writes the settings into the device.
StepResult WriteSettings(Z210_HANDLE h);
// Enables the streams of the run.
StepResult EnableStreams(Z210_HANDLE h, uint32_t mask);
StepResult StartStreams(Z210_HANDLE h);

// Words per receive block: 0.1 s of frames, at least one frame.
uint32_t ReceiveBlockWords(double frameFreq, uint32_t lChannelCount);
// Receives `total` words into `words` in blocks of blockWords (the last one shorter). Every block
// must arrive whole. A stop request between blocks ends it early with success: the caller drops
// the partial record at its next stop check.
StepResult ReceiveRecord(Z210_HANDLE h, uint32_t* words, uint32_t total, uint32_t blockWords,
                         const std::atomic<bool>& terminated);
// The ADC stream off while a record is processed, and on again for the next one.
StepResult DisableAdcStream(Z210_HANDLE h);
StepResult EnableAdcStream(Z210_HANDLE h);
// Converts `count` words into volts. Fewer values than words is a failure too: the record would
// mix in values of the one before.
StepResult ConvertRecord(Z210_HANDLE h, const uint32_t* words, double* volts, uint32_t count);
// The device still has `expected` logical channels.
StepResult CheckLChannelCount(Z210_HANDLE h, uint32_t expected);
// Reads and drops what the input still holds, `count` words at a time, until it is empty or a
// stop is requested.
StepResult FlushInput(Z210_HANDLE h, uint32_t* buffer, uint32_t count, const std::atomic<bool>& terminated);

}  // namespace z210
