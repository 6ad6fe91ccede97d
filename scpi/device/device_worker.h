// The device side of the server: one thread that works off the interpreter's requests one at a
// time, in order, on the open device, with the instrument's device steps (ProgramDevice) and its run
// with the generator beside it (RunWithGenerator). Between requests the outputs that are on play
// on their own thread (OutputRun); an output switched off is brought to 0 V. A device that is
// gone makes every later request fail with -241 at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "calibration_table.h"
#include "instrument/device_steps.h"
#include "scpi/commands/device_port.h"
#include "scpi/device/dac_channels.h"
#include "scpi/device/record_events.h"
#include "scpi/device/output_run.h"
#include "scpi/device/playing_run.h"
#include "z210api.h"

namespace z210::scpi {

// The device as the worker takes it: open, in the fixed clocking mode, with its working pairs.
struct OpenedDevice {
    Z210_HANDLE handle = nullptr;
    std::string name;    // type and serial: the device steps' messages start with it
    std::string serial;  // what the records are stamped with
    bool hasDac = false;
    CalibrationTable working;
};

class DeviceWorker final : public DevicePort {
public:
    // events: called on the worker's threads, in the order things happen.
    DeviceWorker(OpenedDevice device, EventSink events);
    // Stop().
    ~DeviceWorker() override;
    DeviceWorker(const DeviceWorker&) = delete;
    DeviceWorker& operator=(const DeviceWorker&) = delete;

    void Measure(uint64_t job, const InstrumentConfig& setup, uint64_t records, double delaySeconds) override;
    void Abort(uint64_t job) override;
    void SetOutputs(uint64_t job, const InstrumentConfig& setup) override;
    void ProgramRate(uint64_t job, const InstrumentConfig& setup) override;

    // Ends the work: requests not begun are dropped, a measurement is stopped, the outputs are
    // brought to 0 V and fall silent, the thread ends. The device is left to its owner.
    void Stop();

private:
    enum class JobKind { Measure, Outputs, Rate };
    struct Job {
        JobKind kind = JobKind::Measure;
        uint64_t id = 0;
        InstrumentConfig setup;
        uint64_t records = 0;
        double delaySeconds = 0.0;
    };

    void Post(Job job);
    void Loop();
    void Execute(const Job& job);
    // Waits out a measurement's delay with the outputs playing; false (its end reported) when it
    // was aborted meanwhile.
    bool WaitToStart(const Job& job);
    void MeasureRecords(const Job& job);
    // A finite measurement with outputs on: its records from the playing run of the same set-up,
    // or from a new one that keeps playing after it. False when the set-up does not play.
    bool MeasureWhilePlaying(const Job& job);
    // Programs the device for a measurement of the set-up; the failure, or -221 when the record
    // does not fit the programmed rate and channels.
    std::optional<Error> ProgramMeasurement(const InstrumentConfig& setup, Programmed& programmed);
    // Waits for the job's records from the playing run and reports the measurement's end; an
    // aborted or failed run is ended.
    void FinishPlayingMeasurement(const Job& job, Programmed programmed);
    void ProgramRateOf(const Job& job);
    // The outputs of outputs_ start playing, or live channels are brought to 0 V. With `confirm`
    // it waits until they play and returns the failure; without, a failure comes as
    // OutputsFailed. Bringing channels to 0 V always waits.
    std::optional<Error> ResumeOutputs(bool confirm);
    // The output run stopped, what it played noted.
    void EndOutputs();
    // A device step's failure; a gone device is noted.
    Error Failed(Error error);
    bool JobsWaiting();
    // `rates`: what the programming of the set-up reported (nothing for a request that programmed
    // nothing).
    void Emit(DeviceEvent::Kind kind, uint64_t job, std::optional<Error> error, const Programmed* rates = nullptr,
              bool outputsOff = false);

    const OpenedDevice device_;
    const EventSink events_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::set<uint64_t> aborted_;
    uint64_t measuring_ = 0;  // the job being measured, 0 for none
    bool quit_ = false;
    std::atomic<bool> measurementStop_{false};

    // The worker thread's own.
    InstrumentConfig outputs_;  // its generator part plays between requests
    LiveChannels live_{};
    std::unique_ptr<OutputRun> outputRun_;
    InstrumentConfig outputRunOutputs_;  // the outputs it plays
    std::unique_ptr<PlayingRun> playing_;
    InstrumentConfig playingSetup_;    // what it runs
    InstrumentConfig playingOutputs_;  // the outputs of the job that started it
    Programmed playingRates_;
    bool gone_ = false;

    std::thread thread_;
};

}  // namespace z210::scpi
