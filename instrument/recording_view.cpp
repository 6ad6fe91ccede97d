/*
 * Adapts the acquisition run's view callbacks into Records for a RecordSink, and raises stop once
 * the wanted count is reached. The run is expected to call RunStarted, then AdcConfigured, then
 * RecordReceived before each ShowRecord. ShowRecord measures its seconds from the time
 * RecordReceived last stored. ReportError keeps the last failure together with the calling
 * thread's last library call.
 */
#include "instrument/recording_view.h"

#include <utility>

namespace z210 {

namespace {

constexpr const char* kRunStep = "измерение";

}  // namespace

RecordingView::RecordingView(AcquisitionSetup setup, std::string serial, uint64_t records, RecordSink& sink,
                             std::atomic<bool>& stop)
    : setup_(std::move(setup)), serial_(std::move(serial)), wanted_(records), sink_(sink), stop_(stop) {}

AcquisitionSetup RecordingView::RunStarted() {
    // The steady clock times the seconds since the start; the system clock gives the UTC run start
    // that every stamp repeats.
    start_ = SteadyClock::now();
    startUtc_ = std::chrono::system_clock::now();
    return setup_;
}

void RecordingView::AdcConfigured(const AdcRunShape& shape) {
    adcFreq_ = shape.rates.adcFreq;
    frameHz_ = shape.rates.frameFreq;
    samples_ = shape.samplesPerChannel;
    RunDescription run{{}, setup_.method, serial_, frameHz_, samples_, adcFreq_, startUtc_};
    // Channels are listed in table order; physical indexes the per-input range and type.
    for (const LogicalChannelEntry& entry : setup_.channelTable) {
        const auto physical = static_cast<size_t>(entry.physical);
        run.channels.push_back({static_cast<int>(physical), setup_.rangeIndex[physical], setup_.parType[physical]});
    }
    sink_.RunStarted(run);
}

void RecordingView::RecordReceived() {
    receivedAt_ = SteadyClock::now();
    receivedUtc_ = std::chrono::system_clock::now();
}

void RecordingView::ShowRecord(const RecordValues& values) {
    const double seconds = std::chrono::duration<double>(receivedAt_ - start_).count();
    // The record is numbered records_ + 1, so numbering starts at 1.
    const Record record{{records_ + 1, seconds, receivedUtc_, serial_, frameHz_, samples_, startUtc_},
                        ReadingsOf(setup_, values),
                        {}};
    ++records_;
    sink_.TakeRecord(record);
    // wanted_ 0 means no limit. Example: with wanted_ 10, stop is raised after the tenth record is
    // handed on.
    if (wanted_ != 0 && records_ >= wanted_) stop_.store(true);
}

void RecordingView::ReportError(const std::string& text) {
    // Each report overwrites the previous one.
    failure_ = DeviceFailure{DeviceFailure::Kind::Failed, kRunStep, text, LastLibraryCall()};
}

}  // namespace z210
