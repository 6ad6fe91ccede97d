// Where Z210_Measure's records go: each record of the run's RecordingView written whole to the
// output in the chosen format.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "instrument/device_steps.h"
#include "instrument/instrument_config.h"
#include "instrument/reading.h"
#include "measure_run.h"
#include "record_output.h"

namespace z210::measure {

// Writes each record whole in the chosen format, after the format's header (unless it adds to an
// output that is not empty), and counts the records written; ends the run
// (raising `stop`) when the output ends and keeps how it ended. The device line and the progress
// go to streams.progress when it is set.
class RecordWriter : public RecordSink {
public:
    RecordWriter(const InstrumentConfig& measure, const RunRequest& request, RecordOutput& out, const RunStreams& streams,
                 const DeviceNames& device, std::atomic<bool>& stop);

    void RunStarted(const RunDescription& run) override;
    void TakeRecord(const Record& record) override;

    // Writes the header now when it is due; else it goes with the first record, in the same
    // write, so an output that gets no record (a file of --output is opened by that write) stays
    // as it was. False when the write failed.
    bool WriteHeader();
    // Writes text whole; else ends the run and keeps how the output ended.
    bool Write(std::string_view text);

    uint64_t Records() const { return records_; }
    const WriteOutcome& OutputEnd() const { return outputEnd_; }

private:
    const InstrumentConfig& measure_;
    const RunRequest& request_;
    RecordOutput& out_;
    const RunStreams& streams_;
    const DeviceNames& device_;
    std::atomic<bool>& stop_;
    std::string DueHeader();

    bool headerDone_ = false;  // the header was written (or is not due: --append to a file that has one)
    uint64_t records_ = 0;
    WriteOutcome outputEnd_;
};

}  // namespace z210::measure
