// A measurement on a device: opening it, setting it up as the window does when it applies its
// settings, and the acquisition run (with the generator beside it) writing every record.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "measure_options.h"
#include "instrument/instrument_config.h"
#include "record_output.h"
#include "stop_signals.h"

namespace z210::measure {

// Exit codes besides 0.
inline constexpr int kExitFailed = 1;          // the device, the run or the output failed
inline constexpr int kExitBadCommandLine = 2;  // refused before a device was opened
inline constexpr int kExitSignalBase = 128;    // + the signal that cut a run short

struct RunRequest {
    std::optional<std::string> device;  // --device
    bool dacNamed = false;              // --dac1 or --dac2 was given
    uint64_t records = 1;               // 0: until stopped
    OutputFormat format = OutputFormat::Table;
    std::optional<std::string> output;  // --output: the records' file; the standard output without
    bool append = false;                // --append: the file is added to, not replaced
    bool timeNamed = false;             // --time was given (else the time is the settings')
};

struct RunStreams {
    RecordOutput& standardOutput;  // the records without --output
    std::ostream& err;             // the messages
    std::ostream* progress;        // the device line and the progress line, or null
};

// Lists the devices, opens the one to measure with and puts it into the fixed clocking mode,
// hands the working calibration pairs over, programs the channel table, the ADC rate (and the DAC
// rate), then runs the acquisition until the records are done, a failure, or stop.raised; the
// generator runs on its own thread when a DAC channel is on, and a failure of it ends the run.
// When the command line names no device and the settings' serial is not attached, err says so
// and names the device used instead. An acquisition time the records cannot hold as asked
// (RecordTimeProblem) is refused once the rates are known. The output file is opened (emptied, or
// added to) only once the device is ready to run; the header goes first, with --append only to an
// output that starts empty. Each record is written whole as soon as it is measured, one line per
// channel with its status (a channel without signal leaves the run going); a failed write leaves
// a file cut back to its last whole record. Returns the exit code: 0, also when the reader of the
// output went away (quietly); kExitFailed after a failure of the device, the run or the output
// (its message on err); kExitBadCommandLine when --device names no listed device, the time is
// refused or the output file cannot be opened; kExitSignalBase + the signal when one stopped the
// run before the records were done. The device is left with its streams stopped and closed on
// every path.
int RunMeasurement(const InstrumentConfig& setup, const RunRequest& request, const RunStreams& streams,
                   StopRequest& stop);

}  // namespace z210::measure
