/*
 * Turns the acquisition's callbacks into output: RunStarted prints the device line to the progress
 * stream, and TakeRecord formats each record and writes it together with any header still due.
 * Every write goes through Write, which on a write that does not complete keeps how the output
 * ended and raises the shared stop flag so the run ends. headerDone_ keeps the header to at most
 * one write.
 */
#include "record_writer.h"

#include <string>
#include <utility>

#include "decimal_text.h"
#include "result_format.h"

namespace z210::measure {

RecordWriter::RecordWriter(const InstrumentConfig& measure, const RunRequest& request, RecordOutput& out,
                           const RunStreams& streams, const DeviceNames& device, std::atomic<bool>& stop)
    : measure_(measure), request_(request), out_(out), streams_(streams), device_(device), stop_(stop) {}

void RecordWriter::RunStarted(const RunDescription& run) {
    // The record length is samples over the frame rate: 10000 samples at a 10000 Hz frame show as
    // 1.000 s.
    if (!streams_.progress) return;
    *streams_.progress << device_.name << ": АЦП " << FormatDecimal(run.adcHz / 1000, 1) << " кГц, кадр "
                       << FormatDecimal(run.frameHz / 1000, 3) << " кГц"
                       << ", каналов: " << run.channels.size() << ", запись "
                       << FormatDecimal(run.samples / run.frameHz, 3) << " с\n"
                       << std::flush;
}

std::string RecordWriter::DueHeader() {
    // With --append the header is due only when the output starts empty; either way headerDone_ is
    // set, so later calls give an empty string.
    const bool due = !headerDone_ && (!request_.append || out_.StartsEmpty());
    headerDone_ = true;
    return due ? HeaderText(request_.format) : std::string();
}

bool RecordWriter::WriteHeader() { return Write(DueHeader()); }

void RecordWriter::TakeRecord(const Record& record) {
    if (!Write(DueHeader() + RecordText(request_.format, record.stamp, record.readings, measure_.precision))) return;
    // records_ takes the record's own number, and only after its write completed.
    records_ = record.stamp.record;
    if (streams_.progress)
        *streams_.progress << "\rзапись " << records_ << ", " << FormatDecimal(record.stamp.seconds, 1) << " с" << std::flush;
}

bool RecordWriter::Write(std::string_view text) {
    // Empty text counts as written, so a header that is not due never touches the output.
    if (text.empty()) return true;
    const WriteOutcome outcome = out_.Write(text);
    if (outcome.end == WriteEnd::Written) return true;
    outputEnd_ = outcome;
    stop_.store(true);
    return false;
}

}  // namespace z210::measure
