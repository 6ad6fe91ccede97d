// The outputs playing on their own thread between measurements: an acquisition run without the
// ADC stream (it only sets the DAC rate, enables the DAC streams and starts them once the
// generator has preloaded) with the generator beside it, until it is stopped or fails.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "dac/core/dac_snapshot.h"
#include "instrument/generator_run.h"
#include "scpi/parser/scpi_error.h"

namespace z210::scpi {

class OutputRun {
public:
    // Starts playing the snapshot's channels at its DAC rate on h, in a run of `setup` (its streams
    // the DAC channels that play, no ADC). `failed` hears of a failure that comes after
    // WaitStarted said the outputs play, or of any failure when nobody is going to ask (not
    // watched), also one that ends a run being stopped; it is called on the run's thread.
    OutputRun(Z210_HANDLE h, const AcquisitionSetup& setup, const DacRunSnapshot& dac, std::function<void(Error)> failed,
              bool watched);
    // Stop().
    ~OutputRun();
    OutputRun(const OutputRun&) = delete;
    OutputRun& operator=(const OutputRun&) = delete;

    // Waits until the outputs play (the first block is in the device and the streams have
    // started), or the run has ended; the failure when it ended without playing.
    std::optional<Error> WaitStarted();

    struct End {
        bool played = false;         // the streams started with the generator's first block in the device
        std::optional<Error> error;  // the run's failure (`failed` heard of it unless WaitStarted returned it)
    };
    // Ends the run, waits for its thread and says how it went. Later calls say the same.
    End Stop();

private:
    void Run(Z210_HANDLE h, const AcquisitionSetup& setup, const DacRunSnapshot& dac);

    std::function<void(Error)> failed_;
    std::atomic<bool> stop_{false};
    RunHandshake handshake_;
    std::atomic<bool> playing_{false};  // the run's streams started
    std::mutex mutex_;
    bool finished_ = false;
    bool started_ = false;  // WaitStarted said it plays: a later failure goes to failed_
    std::optional<Error> error_;
    std::thread thread_;
};

}  // namespace z210::scpi
