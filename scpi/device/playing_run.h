// The outputs playing in a run that also has the ADC programmed for a measurement's set-up: the
// ADC stream is on only while a measurement takes records, and between measurements the run waits
// with its outputs playing. A measurement of the same set-up takes its records from it, so the
// outputs neither stop nor start again for it; the run's first records are those of the
// measurement that started it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "dac/core/dac_snapshot.h"
#include "instrument/generator_run.h"
#include "instrument/instrument_config.h"
#include "scpi/device/record_events.h"
#include "scpi/parser/scpi_error.h"

namespace z210::scpi {

// Whether runs of the two set-ups are the same run: the same ADC programming, record and
// generator.
bool SameRun(const InstrumentConfig& a, const InstrumentConfig& b);

class PlayingRun {
public:
    // Starts the run of `setup` (ADC and DAC streams) with the generator of `dac` on h; its first
    // `records` records (at least 1) are the job's and come as Record events. `failed` hears of a
    // failure while no measurement takes records (on the run's thread).
    PlayingRun(Z210_HANDLE h, const AcquisitionSetup& setup, const DacRunSnapshot& dac, const std::string& serial,
               const EventSink& events, std::function<void(Error)> failed, uint64_t job, uint64_t records);
    // Stop().
    ~PlayingRun();
    PlayingRun(const PlayingRun&) = delete;
    PlayingRun& operator=(const PlayingRun&) = delete;

    // The next `records` records (at least 1) of a running run are the job's.
    void Take(uint64_t job, uint64_t records);

    struct Taken {
        bool complete = false;       // every record asked for came
        std::optional<Error> error;  // the run failed (it is over then)
        bool generatorFailed = false;  // the failure was the generator's
        bool played = false;         // the outputs played
    };
    // Waits until the records asked for have come, the run has ended, or `abort` is raised.
    Taken Wait(const std::atomic<bool>& abort);

    // Whether the run still runs.
    bool Running();

    struct End {
        bool played = false;
        std::optional<Error> error;  // the run's failure (`failed` or a Wait heard of it already)
        bool generatorFailed = false;
    };
    // Ends the run, waits for its thread and says how it went.
    End Stop();

private:
    class GateView;
    class JobRecords;
    void Run(Z210_HANDLE h, const AcquisitionSetup& setup, const DacRunSnapshot& dac, const std::string& serial);
    // The view's turn after each record: the job's count goes on; once it is complete the run
    // waits here (its ADC stream off) for the next job or its stop.
    void RecordShown();

    const EventSink& events_;
    std::function<void(Error)> failed_;
    std::atomic<bool> stop_{false};
    RunHandshake handshake_;
    std::atomic<bool> playing_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t job_ = 0;
    uint64_t wanted_ = 0;     // records of the current job
    uint64_t delivered_ = 0;  // of them, come
    bool finished_ = false;
    bool generatorFailed_ = false;
    bool reported_ = false;  // Wait returned the failure
    std::optional<Error> error_;
    std::thread thread_;
};

}  // namespace z210::scpi
