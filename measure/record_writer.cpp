#include "record_writer.h"

#include <utility>

#include "decimal_text.h"
#include "instrument/library_failure.h"
#include "result_format.h"

namespace z210::measure {

namespace {

constexpr const char* kRunStep = "измерение";

}  // namespace

RecordWriter::RecordWriter(AcquisitionSetup setup, const InstrumentConfig& measure, const RunRequest& request,
                           RecordOutput& out, const RunStreams& streams, const DeviceNames& device,
                           std::atomic<bool>& stop)
    : setup_(std::move(setup)),
      measure_(measure),
      request_(request),
      out_(out),
      streams_(streams),
      device_(device),
      stop_(stop) {}

AcquisitionSetup RecordWriter::RunStarted() {
    start_ = SteadyClock::now();
    return setup_;
}

void RecordWriter::AdcConfigured(const AdcRunShape& shape) {
    frameHz_ = shape.rates.frameFreq;
    samples_ = shape.samplesPerChannel;
    if (!streams_.progress) return;
    *streams_.progress << device_.name << ": АЦП " << FormatDecimal(shape.rates.adcFreq / 1000, 1) << " кГц, кадр "
                       << FormatDecimal(shape.rates.frameFreq / 1000, 3) << " кГц"
                       << ", каналов: " << shape.lChannelCount << ", запись "
                       << FormatDecimal(shape.samplesPerChannel / shape.rates.frameFreq, 3) << " с\n"
                       << std::flush;
}

void RecordWriter::RecordReceived() {
    receivedAt_ = SteadyClock::now();
    receivedUtc_ = std::chrono::system_clock::now();
}

void RecordWriter::ShowRecord(const RecordValues& values) {
    const double seconds = std::chrono::duration<double>(receivedAt_ - start_).count();
    const RecordStamp stamp{records_ + 1, seconds, receivedUtc_, device_.serial, frameHz_, samples_};
    if (!Write(RecordText(request_.format, stamp, ReadingsOf(setup_, values), measure_.precision))) return;
    records_ = stamp.record;
    if (streams_.progress)
        *streams_.progress << "\rзапись " << records_ << ", " << FormatDecimal(seconds, 1) << " с" << std::flush;
    if (request_.records != 0 && records_ >= request_.records) stop_.store(true);
}

void RecordWriter::ReportError(const std::string& text) { error_ = FailureText(kRunStep, text); }

bool RecordWriter::Write(std::string_view text) {
    if (text.empty()) return true;
    const WriteOutcome outcome = out_.Write(text);
    if (outcome.end == WriteEnd::Written) return true;
    outputEnd_ = outcome;
    stop_.store(true);
    return false;
}

}  // namespace z210::measure
