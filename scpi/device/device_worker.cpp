/*
 * Runs every device operation on one worker thread: callers post measure, outputs and rate jobs
 * into a queue under mutex_, the thread takes them in order, and each end goes out through the
 * event sink. Between jobs the DAC outputs keep playing, either as an OutputRun or as the
 * PlayingRun of the last measurement that took its records while the generator played. EndOutputs
 * stops whichever runs and records in live_ the channels that may still hold a level.
 * measurementStop_ and measuring_ let Abort and Stop end a waiting or running measurement from
 * another thread, and once Failed sees the device gone, gone_ makes every later job answer with a
 * missing-hardware error.
 */
#include "scpi/device/device_worker.h"

#include <chrono>
#include <utility>

#include "adc/run/acquisition_device.h"
#include "instrument/device_steps.h"
#include "instrument/generator_run.h"
#include "instrument/library_failure.h"
#include "instrument/record_time.h"
#include "instrument/recording_view.h"
#include "scpi/device/device_error.h"

namespace z210::scpi {

namespace {

// Step name in the failure text when the DAC rate for the outputs cannot be set.
constexpr const char* kOutputStep = "выходы";
// How long 0 V plays on an output switched off before the DAC stream stops.
constexpr auto kZeroHold = std::chrono::milliseconds(100);
// The server's runs start at once and take the DAC preload as soon as it is done: a measuring
// query costs its record time and little more.
const RunPauses kNoPauses{std::chrono::milliseconds(0), std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                          std::chrono::milliseconds(1)};

}  // namespace

// The thread starts in the initializer and Loop uses device_ and events_, so thread_ must be
// declared after them for them to be built first.
DeviceWorker::DeviceWorker(OpenedDevice device, EventSink events)
    : device_(std::move(device)), events_(std::move(events)), thread_([this] { Loop(); }) {}

DeviceWorker::~DeviceWorker() { Stop(); }

void DeviceWorker::Stop() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        // Setting the stop flag too ends a running measurement or a delay wait, so the join does
        // not wait out a record or a delay.
        measurementStop_.store(true);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DeviceWorker::Measure(uint64_t job, const InstrumentConfig& setup, uint64_t records, double delaySeconds) {
    Post({JobKind::Measure, job, setup, records, delaySeconds});
}

void DeviceWorker::SetOutputs(uint64_t job, const InstrumentConfig& setup) { Post({JobKind::Outputs, job, setup}); }

void DeviceWorker::ProgramRate(uint64_t job, const InstrumentConfig& setup) { Post({JobKind::Rate, job, setup}); }

void DeviceWorker::Abort(uint64_t job) {
    {
        const std::lock_guard lock(mutex_);
        // The job measuring or waiting its delay is stopped through the flag; any other id is
        // remembered, and the worker drops that measurement when it reaches it.
        if (measuring_ == job)
            measurementStop_.store(true);
        else
            aborted_.insert(job);
    }
    // Wakes a delay wait in WaitToStart, whose predicate reads measurementStop_.
    wake_.notify_all();
}

void DeviceWorker::Post(Job job) {
    {
        const std::lock_guard lock(mutex_);
        // After Stop, posted jobs are dropped and no event is emitted for them.
        if (quit_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

bool DeviceWorker::JobsWaiting() {
    const std::lock_guard lock(mutex_);
    // Checked after a job so that outputs the next job would stop at once are not resumed.
    return quit_ || !jobs_.empty();
}

void DeviceWorker::Emit(DeviceEvent::Kind kind, uint64_t job, std::optional<Error> error, const Programmed* rates,
                        bool outputsOff) {
    DeviceEvent event;
    event.kind = kind;
    event.job = job;
    if (error) event.error = std::move(*error);
    if (rates) {
        event.adcFreq = rates->adcFreq;
        event.frameFreq = rates->frameFreq;
        event.frameChannels = static_cast<uint32_t>(rates->table.entries.size());
        event.dacFreq = rates->dacHz;
    }
    event.outputsOff = outputsOff;
    events_(std::move(event));
}

void DeviceWorker::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // quit_ wins over queued jobs: jobs still queued at Stop never run.
            wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            if (quit_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Execute(job);
    }
    // On leaving, the current outputs stop; then, unless the device is gone, the DAC is marked off
    // and ResumeOutputs(true) plays 0 V on the channels still live, so no output is left holding a
    // level.
    EndOutputs();
    if (!gone_) {
        outputs_.dacEnabled = false;
        ResumeOutputs(true);
        EndOutputs();
    }
}

void DeviceWorker::Execute(const Job& job) {
    // A delayed measurement waits before stopping anything; when the wait ends by an abort or
    // Stop, its end is already reported and the job is over.
    if (job.kind == JobKind::Measure && job.delaySeconds > 0 && !gone_ && !WaitToStart(job)) return;
    // A measurement may take its records while the outputs play on.
    if (job.kind != JobKind::Measure || gone_) EndOutputs();
    // The job's set-up becomes the outputs to resume even for a measurement, so the outputs after
    // it are the ones it asked for.
    outputs_ = job.setup;
    if (gone_) {
        const Error missing{kHardwareMissing, "device disconnected", device_.name + ": устройство отключено"};
        // Once the device is gone, each job fails with the missing-hardware error without touching
        // the device: a measurement as MeasurementEnded, the rest as JobDone.
        Emit(job.kind == JobKind::Measure ? DeviceEvent::Kind::MeasurementEnded : DeviceEvent::Kind::JobDone, job.id, missing);
        return;
    }
    switch (job.kind) {
        case JobKind::Measure: MeasureRecords(job); break;
        case JobKind::Rate: ProgramRateOf(job); break;
        // An outputs job waits for its stream to start, so its JobDone carries any start failure.
        case JobKind::Outputs: Emit(DeviceEvent::Kind::JobDone, job.id, ResumeOutputs(true)); return;
    }
    if (JobsWaiting() || gone_) return;  // the next request stops them again at once
    // A resume failure after a measure or rate job belongs to no job, so it goes out with job 0.
    if (std::optional<Error> error = ResumeOutputs(false)) Emit(DeviceEvent::Kind::OutputsFailed, 0, std::move(error));
}

bool DeviceWorker::WaitToStart(const Job& job) {
    {
        std::unique_lock lock(mutex_);
        // An abort that came before the delay: MeasureRecords erases it and reports the end.
        if (aborted_.contains(job.id)) return true;  // MeasureRecords reports its end
        measuring_ = job.id;
        // The flag starts at quit_, so a stop left over from an earlier abort does not end this
        // wait, while a requested Stop does.
        measurementStop_.store(quit_);
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(job.delaySeconds));
        // Abort and Stop set the flag under mutex_ and notify wake_, which ends the wait early;
        // the lock is released while waiting.
        wake_.wait_until(lock, until, [this] { return measurementStop_.load(); });
        // The delay ran out: measuring_ stays this job, so MeasureRecords keeps the flag and an
        // abort made meanwhile still counts.
        if (!measurementStop_.load()) return true;
        measuring_ = 0;
    }
    Emit(DeviceEvent::Kind::MeasurementEnded, job.id, std::nullopt);
    return false;
}

void DeviceWorker::MeasureRecords(const Job& job) {
    {
        const std::lock_guard lock(mutex_);
        // Aborted before it began: it ends with no error and no records.
        if (aborted_.erase(job.id) > 0) {
            measuring_ = 0;
            Emit(DeviceEvent::Kind::MeasurementEnded, job.id, std::nullopt);
            return;
        }
        // A measurement that waited out its delay is measuring already: an abort since stands.
        if (measuring_ != job.id) measurementStop_.store(quit_);
        measuring_ = job.id;
    }
    // When the DAC plays, a run that keeps playing takes the records; otherwise one run with the
    // generator takes them and then stops.
    if (MeasureWhilePlaying(job)) return;
    EndOutputs();
    // Taken after EndOutputs, which may update live_, so channels that just stopped get their 0 V.
    const InstrumentConfig setup = WithDacToPlay(job.setup, live_);
    Programmed programmed;
    std::optional<Error> error;
    double adcFreq = 0;
    bool outputsOff = false;
    if (std::optional<Error> refused = ProgramMeasurement(setup, programmed)) {
        error = std::move(refused);
    } else {
        const AcquisitionSetup acquisition =
            ToAcquisitionSetup(setup, programmed.table, {programmed.adcFreq, programmed.frameFreq, setup.dacRateKhz * 1000.0},
                               device_.working.AdcCodeCoef, NoSignalRule::IsStatus);
        RecordEvents records(job.id, events_);
        // The view sends this job's records to the sink and stops on measurementStop_.
        RecordingView view(acquisition, device_.serial, job.records, records, measurementStop_);
        const DacRunSnapshot dac =
            ToGeneratorSetup(setup, device_.handle, device_.hasDac, programmed.dacHz, device_.working.DacCodeCoef);
        RunHandshake handshake;
        const GeneratorEnd generator =
            RunWithGenerator(device_.handle, acquisition, dac, view, measurementStop_, handshake, kNoPauses);
        // live_ follows the job only once the DAC preload happened; otherwise the channels keep
        // their earlier state.
        if (handshake.dacPreloaded.load()) live_ = LiveAfter(job.setup);
        // The generator's failure stops the run: what the run reports after it follows from it.
        if (!generator.text.empty()) {
            error = DeviceError("generator", generator.text, generator.call);
            outputsOff = true;
        } else if (const std::optional<DeviceFailure>& runFailure = view.Failure()) {
            error = DeviceError("measurement", runFailure->Line(), runFailure->call);
        }
        // Through Failed, a missing-hardware error marks the device gone.
        if (error) error = Failed(std::move(*error));
        // The rate the view measured when it has one, else the programmed one.
        adcFreq = view.AdcFreq() > 0 ? view.AdcFreq() : programmed.adcFreq;
    }
    {
        const std::lock_guard lock(mutex_);
        measuring_ = 0;
    }
    if (outputsOff) {
        // What the outputs hold after the generator failed is unknown; they are not tried again.
        outputs_.dacEnabled = false;
        live_ = {};
    }
    programmed.adcFreq = adcFreq;
    // With the DAC not playing the event reports a DAC rate of 0.
    if (!setup.dacEnabled) programmed.dacHz = 0;
    Emit(DeviceEvent::Kind::MeasurementEnded, job.id, std::move(error), &programmed, outputsOff);
}

std::optional<Error> DeviceWorker::ProgramMeasurement(const InstrumentConfig& setup, Programmed& programmed) {
    if (const StepFailure failure = ProgramDevice(device_.handle, setup, device_.name, programmed))
        return Failed(DeviceError("set-up", failure->Line(), failure->call));
    // The record time is checked against the frame rate and channel count just programmed; this
    // conflict does not go through Failed.
    if (const std::optional<std::string> problem = RecordTimeProblem(
            setup.method, setup.acquisitionTime, programmed.frameFreq, static_cast<uint32_t>(programmed.table.entries.size())))
        return Error{kSettingsConflict, "APERture: the record does not fit the rate and channels", "APERture: " + *problem};
    return std::nullopt;
}

bool DeviceWorker::MeasureWhilePlaying(const Job& job) {
    const InstrumentConfig setup = WithDacToPlay(job.setup, live_);
    // Only a measurement with records, a DAC playing and a device that has one runs while the
    // outputs play.
    if (job.records == 0 || !setup.dacEnabled || !device_.hasDac) return false;
    // A run of the same set-up still going is reused: the records come from it without
    // reprogramming, and the rates of its start are reported.
    if (playing_ && playing_->Running() && SameRun(setup, playingSetup_)) {
        playing_->Take(job.id, job.records);
        FinishPlayingMeasurement(job, playingRates_);
        return true;
    }
    EndOutputs();
    // Taken again after EndOutputs, which can change live_.
    const InstrumentConfig started = WithDacToPlay(job.setup, live_);
    Programmed programmed;
    if (std::optional<Error> refused = ProgramMeasurement(started, programmed)) {
        {
            const std::lock_guard lock(mutex_);
            // No run started: measuring_ is cleared before the refusal is reported.
            measuring_ = 0;
        }
        Emit(DeviceEvent::Kind::MeasurementEnded, job.id, std::move(refused), &programmed);
        return true;
    }
    const AcquisitionSetup acquisition =
        ToAcquisitionSetup(started, programmed.table, {programmed.adcFreq, programmed.frameFreq, started.dacRateKhz * 1000.0},
                           device_.working.AdcCodeCoef, NoSignalRule::IsStatus);
    const DacRunSnapshot dac =
        ToGeneratorSetup(started, device_.handle, device_.hasDac, programmed.dacHz, device_.working.DacCodeCoef);
    // The run plays on after the measurement as the outputs; its later failures arrive through the
    // callback with job 0.
    playing_ = std::make_unique<PlayingRun>(
        device_.handle, acquisition, dac, device_.serial, events_,
        [this](Error error) { Emit(DeviceEvent::Kind::OutputsFailed, 0, std::move(error)); }, job.id, job.records);
    // SameRun compares with playingSetup_ for reuse; playingOutputs_, the job's own set-up, gives
    // live_ when the run ends.
    playingSetup_ = started;
    playingOutputs_ = job.setup;
    playingRates_ = programmed;
    FinishPlayingMeasurement(job, programmed);
    return true;
}

void DeviceWorker::FinishPlayingMeasurement(const Job& job, Programmed programmed) {
    // Blocks until the records are taken or measurementStop_ stops the wait.
    const PlayingRun::Taken taken = playing_->Wait(measurementStop_);
    if (taken.played) live_ = LiveAfter(job.setup);
    std::optional<Error> error;
    if (taken.error) error = Failed(*taken.error);
    // An aborted measurement or a failed run ends the run; the outputs start again on their own.
    if (!taken.complete || taken.error) EndOutputs();
    {
        const std::lock_guard lock(mutex_);
        measuring_ = 0;
    }
    if (taken.generatorFailed) {
        // What the outputs hold after the generator failed is unknown; they are not tried again.
        outputs_.dacEnabled = false;
        live_ = {};
    }
    Emit(DeviceEvent::Kind::MeasurementEnded, job.id, std::move(error), &programmed, taken.generatorFailed);
}

void DeviceWorker::ProgramRateOf(const Job& job) {
    const InstrumentConfig setup = WithDacToPlay(job.setup, live_);
    Programmed programmed;
    if (const StepFailure failure = ProgramDevice(device_.handle, setup, device_.name, programmed)) {
        Emit(DeviceEvent::Kind::JobDone, job.id, Failed(DeviceError("set-up", failure->Line(), failure->call)));
        return;
    }
    // With the DAC not playing the reported DAC rate is 0.
    if (!setup.dacEnabled) programmed.dacHz = 0;
    Emit(DeviceEvent::Kind::JobDone, job.id, std::nullopt, &programmed);
}

std::optional<Error> DeviceWorker::ResumeOutputs(bool confirm) {
    if (playing_) return std::nullopt;  // they play in the run of the last measurement
    const InstrumentConfig setup = WithDacToPlay(outputs_, live_);
    // Nothing to play: no stream starts and nothing fails.
    if (!setup.dacEnabled || !device_.hasDac) return std::nullopt;
    double dacHz = setup.dacRateKhz * 1000.0;
    const StepResult rate = SetDacRate(device_.handle, dacHz);
    if (!rate.Ok()) return Failed(DeviceError("outputs", FailureText(kOutputStep, rate.error), LastLibraryCall()));
    const DacRunSnapshot dac = ToGeneratorSetup(setup, device_.handle, true, dacHz, device_.working.DacCodeCoef);
    InstrumentConfig outputsOnly = setup;
    outputsOnly.adcEnabled = false;
    const AcquisitionSetup acquisition = ToAcquisitionSetup(outputsOnly, {}, {0.0, 0.0, dacHz}, {}, NoSignalRule::IsStatus);
    // No channel of the outputs is on, so this run only plays 0 V on live channels; it is waited
    // for and stopped after kZeroHold.
    const bool zeroing = !LiveAfter(outputs_)[0] && !LiveAfter(outputs_)[1];
    // Without waiting the stream starts in the background and its failures arrive through the
    // callback.
    const bool wait = confirm || zeroing;
    // Kept so that EndOutputs takes live_ from the outputs this run played.
    outputRunOutputs_ = outputs_;
    outputRun_ = std::make_unique<OutputRun>(
        device_.handle, acquisition, dac, [this](Error error) { Emit(DeviceEvent::Kind::OutputsFailed, 0, std::move(error)); }, wait);
    if (!wait) return std::nullopt;
    if (std::optional<Error> error = outputRun_->WaitStarted()) {
        EndOutputs();
        return Failed(std::move(*error));
    }
    if (zeroing) {
        // After the 0 V has played for the hold, stopping the stream leaves the outputs at 0 V,
        // and live_ becomes empty since no channel of these outputs is on.
        std::this_thread::sleep_for(kZeroHold);
        EndOutputs();
    }
    return std::nullopt;
}

void DeviceWorker::EndOutputs() {
    if (playing_) {
        const PlayingRun::End end = playing_->Stop();
        playing_.reset();
        if (end.error) {
            // A failed generator's outputs are off from now on (a failed measurement leaves them on).
            if (end.generatorFailed) outputs_.dacEnabled = false;
            // The result is dropped: the call only lets a missing device set gone_.
            Failed(*end.error);
        }
        // A clean run leaves live the channels its outputs had on.
        if (end.played && !end.generatorFailed) live_ = LiveAfter(playingOutputs_);
    }
    if (!outputRun_) return;
    const OutputRun::End end = outputRun_->Stop();
    outputRun_.reset();
    if (end.error) {
        // The outputs are off from now on; channels that played may still hold a level, so they
        // stay live: the next request brings them to 0 V (a measurement whose generator fails
        // then gives them up).
        outputs_.dacEnabled = false;
        Failed(*end.error);
    } else if (end.played) {
        // A stream that played leaves live the channels of the outputs it played; one that never
        // played leaves live_ as it was.
        live_ = LiveAfter(outputRunOutputs_);
    }
}

Error DeviceWorker::Failed(Error error) {
    // Only a missing-hardware error sets gone_, and nothing here clears it.
    if (error.code == kHardwareMissing) gone_ = true;
    return error;
}

}  // namespace z210::scpi
