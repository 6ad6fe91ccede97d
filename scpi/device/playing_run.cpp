/*
 * Plays the DAC streams and takes ADC records in one run on its own thread, with the generator
 * beside it, and hands the run's records to one job after another. The run's thread counts records
 * in RecordShown and, once the current job has its count, blocks there until Take gives it the
 * next job or Stop raises stop_. The worker calls Take, then Wait, which polls the same counters
 * under the mutex. A failure goes to a Wait still collecting records or else to `failed`, and
 * reported_ makes it reach only one of them.
 */
#include "scpi/device/playing_run.h"

#include <chrono>
#include <utility>

#include "instrument/recording_view.h"
#include "scpi/device/device_error.h"

namespace z210::scpi {

namespace {

// The run starts at once and takes the DAC preload as soon as it is done.
const RunPauses kImmediateStart{std::chrono::milliseconds(0), std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                                std::chrono::milliseconds(1)};
// How often a wait for records looks at its abort flag.
constexpr auto kAbortPoll = std::chrono::milliseconds(5);

}  // namespace

// Each record to the Record events of the job that takes it.
class PlayingRun::JobRecords : public RecordSink {
public:
    explicit JobRecords(PlayingRun& run) : run_(run) {}
    void TakeRecord(const Record& record) override {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::Record;
        {
            const std::lock_guard lock(run_.mutex_);
            // Read under the lock because Take may set job_ from the worker thread while records
            // arrive.
            event.job = run_.job_;
        }
        event.record = record;
        run_.events_(std::move(event));
    }

private:
    PlayingRun& run_;
};

// The records of the run as a recording view makes them, each followed by the run's turn.
class PlayingRun::GateView : public AcquisitionView {
public:
    // records_ and neverStops_ are declared before recording_, so they exist when recording_ is
    // given references to them.
    GateView(PlayingRun& run, const AcquisitionSetup& setup, const std::string& serial)
        : run_(run), records_(run), recording_(setup, serial, 0, records_, neverStops_) {}
    AcquisitionSetup RunStarted() override { return recording_.RunStarted(); }
    void AdcConfigured(const AdcRunShape& shape) override { recording_.AdcConfigured(shape); }
    void DacRateSet(double dacFreq) override { recording_.DacRateSet(dacFreq); }
    void StreamsStarted() override { run_.playing_.store(true); }
    void RecordReceived() override { recording_.RecordReceived(); }
    void ShowRecord(const RecordValues& values) override {
        recording_.ShowRecord(values);
        // Runs after the record has gone out, so a job's last record is delivered before the run's
        // thread blocks for the next job.
        run_.RecordShown();
    }
    void ReportError(const std::string& text) override { recording_.ReportError(text); }
    const RecordingView& Recording() const { return recording_; }

private:
    PlayingRun& run_;
    JobRecords records_;
    std::atomic<bool> neverStops_{false};  // the run's records have no count: the jobs count them
    RecordingView recording_;
};

// Any field that differs means the playing run cannot give this set-up's records.
bool SameRun(const InstrumentConfig& a, const InstrumentConfig& b) {
    return a.adcEnabled == b.adcEnabled && a.connectionMode == b.connectionMode && a.allChannels == b.allChannels &&
           a.checked == b.checked && a.ranges == b.ranges && a.types == b.types && a.averaging == b.averaging &&
           a.adcRateKhz == b.adcRateKhz && a.rateEntered == b.rateEntered && a.method == b.method &&
           a.amplitudeType == b.amplitudeType && a.acquisitionTime == b.acquisitionTime && a.dacEnabled == b.dacEnabled &&
           a.dacRateKhz == b.dacRateKhz && a.dac == b.dac;
}

// thread_ is the last member, so job_, wanted_ and the flags are set before Run starts; wanted_
// makes the first records this job's.
PlayingRun::PlayingRun(Z210_HANDLE h, const AcquisitionSetup& setup, const DacRunSnapshot& dac, const std::string& serial,
                       const EventSink& events, std::function<void(Error)> failed, uint64_t job, uint64_t records)
    : events_(events), failed_(std::move(failed)), job_(job), wanted_(records),
      thread_([this, h, setup, dac, serial] { Run(h, setup, dac, serial); }) {}

PlayingRun::~PlayingRun() { Stop(); }

void PlayingRun::Run(Z210_HANDLE h, const AcquisitionSetup& setup, const DacRunSnapshot& dac, const std::string& serial) {
    GateView view(*this, setup, serial);
    const GeneratorEnd generator = RunWithGenerator(h, setup, dac, view, stop_, handshake_, kImmediateStart);
    std::optional<Error> error;
    // The generator's failure stops the run: what the run reports after it follows from it.
    if (!generator.text.empty())
        error = DeviceError("generator", generator.text, generator.call);
    else if (const std::optional<DeviceFailure>& failure = view.Recording().Failure())
        error = DeviceError("measurement", failure->Line(), failure->call);
    bool report = false;
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
        error_ = error;
        generatorFailed_ = !generator.text.empty();
        // Nobody waits for records: the failure goes to `failed`.
        report = error && delivered_ >= wanted_;
        reported_ = report;
    }
    changed_.notify_all();
    if (report) failed_(*error);
}

void PlayingRun::RecordShown() {
    std::unique_lock lock(mutex_);
    ++delivered_;
    if (delivered_ < wanted_) return;
    changed_.notify_all();
    // With wanted_ 2, the first record returns at once; the second wakes Wait and holds the run's
    // thread here until Take resets delivered_ to 0 or Stop raises stop_.
    changed_.wait(lock, [this] { return stop_.load() || delivered_ < wanted_; });
}

void PlayingRun::Take(uint64_t job, uint64_t records) {
    {
        const std::lock_guard lock(mutex_);
        job_ = job;
        wanted_ = records;
        delivered_ = 0;
    }
    // Releases RecordShown, whose predicate now holds since delivered_ is 0.
    changed_.notify_all();
}

PlayingRun::Taken PlayingRun::Wait(const std::atomic<bool>& abort) {
    std::unique_lock lock(mutex_);
    while (!finished_ && delivered_ < wanted_ && !abort.load()) changed_.wait_for(lock, kAbortPoll);
    Taken taken;
    taken.complete = delivered_ >= wanted_;
    if (finished_ && !reported_) {
        taken.error = error_;
        taken.generatorFailed = generatorFailed_;
        // The failure is returned once; a later Wait gets none, while Stop still returns it.
        reported_ = error_.has_value();
    }
    taken.played = handshake_.dacPreloaded.load() && playing_.load();
    return taken;
}

bool PlayingRun::Running() {
    const std::lock_guard lock(mutex_);
    return !finished_;
}

PlayingRun::End PlayingRun::Stop() {
    {
        const std::lock_guard lock(mutex_);
        // Stored under the lock so RecordShown cannot test its predicate and then miss this
        // notify.
        stop_.store(true);
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    const std::lock_guard lock(mutex_);
    return {handshake_.dacPreloaded.load() && playing_.load(), error_, generatorFailed_};
}

}  // namespace z210::scpi
