// What the commands ask of the device side, and what comes back. Requests return at once; the
// device side works them off one at a time in the order given and answers each with events,
// handed to the interpreter on its own thread in the order they happened.
#pragma once

#include <cstdint>
#include <string>

#include "instrument/reading.h"
#include "scpi/commands/instrument_state.h"
#include "instrument/instrument_config.h"
#include "scpi/parser/scpi_error.h"

namespace z210::scpi {

// Who the device is, read when it was opened.
struct DeviceIdentity {
    std::string model;     // "P-210" or "U-210"
    std::string serial;
    std::string firmware;  // "1.5", "1.2.3"
    bool hasDac = false;
};

class DevicePort {
public:
    virtual ~DevicePort() = default;
    // Programs the device for the set-up and measures `records` records (0: until aborted), with
    // the generator playing the set-up's outputs, `delaySeconds` after it takes the request (the
    // outputs play on meanwhile; an abort ends the wait). Events: one Record per record, then
    // MeasurementEnded (with outputsOff when the generator failed).
    virtual void Measure(uint64_t job, const InstrumentConfig& setup, uint64_t records, double delaySeconds) = 0;
    // Ends the measurement `job` (or drops it while it waits its turn): MeasurementEnded follows.
    virtual void Abort(uint64_t job) = 0;
    // The generator plays the set-up's outputs from now on (both off: it falls silent at 0 V).
    // Event: JobDone once they play, or the failure; OutputsFailed when they fail later.
    virtual void SetOutputs(uint64_t job, const InstrumentConfig& setup) = 0;
    // Programs the ADC rate of the set-up and reads back the rate the device runs at. Event:
    // JobDone with adcFreq.
    virtual void ProgramRate(uint64_t job, const InstrumentConfig& setup) = 0;
};

struct DeviceEvent {
    enum class Kind { Record, MeasurementEnded, JobDone, OutputsFailed };
    Kind kind = Kind::JobDone;
    uint64_t job = 0;
    Error error;             // the failure (code 0: none)
    Record record;           // Record: the readings of the scan's channels
    double adcFreq = 0.0;    // MeasurementEnded, JobDone: the ADC rate the device reported, 0 if none
    double frameFreq = 0.0;  // with adcFreq: the frame rate the device reported
    uint32_t frameChannels = 0;  // with adcFreq: the channels of that frame
    double dacFreq = 0.0;    // the DAC rate the device took, 0 if none
    bool outputsOff = false;  // MeasurementEnded: the generator failed, the outputs are off now
};

}  // namespace z210::scpi
