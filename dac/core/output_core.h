// The DAC output of one run as plain C++: the preparation (buffers, set-up, DAC pairs), the
// preload of the first block, then block after block synthesised, turned into words by the device
// library and sent in chunks of 0.1 s, until the run is stopped or the output cannot go on.
//
// The output thread runs it between its start step on the GUI thread (which takes the snapshot
// and lights the LED) and its end step (LED off); what it needs of the window and of its own
// thread goes through OutputHost. Library calls are made one after another, never two at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dac/core/dac_snapshot.h"
#include "dac/core/dac_synthesis.h"

namespace z210 {

// The report of anything unexpected during the output (an exception, a panel text that is no
// number).
inline constexpr std::string_view kOutputExceptionText =
    "Опаньки!!!\nПоймали неустранимое исключение потока вывода данных!!!\nСрочно сообщите разработчику!";

// Each send call offers 0.1 s of output and waits at most kSendTimeoutMs for the device.
inline constexpr uint32_t kSendTimeoutMs = 500;
inline constexpr auto kHandshakePoll = std::chrono::milliseconds(20);
inline constexpr auto kLifeSignalPause = std::chrono::milliseconds(100);

// What the output needs from its thread and from the window.
class OutputHost {
public:
    virtual ~OutputHost() = default;
    // The thread has been asked to stop.
    virtual bool TerminationRequested() const = 0;
    // The acquisition side has enabled the streams of the run.
    virtual bool AdcStreamsReady() const = 0;
    // The preload is over (or nothing will come): the acquisition side may start. `firstBlockIn`
    // says whether the first block reached the device; false when the preload failed.
    virtual void RaiseDacPreloaded(bool firstBlockIn) = 0;
    // The DAC LED (on the GUI thread, waiting for it).
    virtual void SetLed(bool on) = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
    // How often the output looks whether the acquisition side has enabled the streams.
    virtual std::chrono::milliseconds HandshakePoll() const { return kHandshakePoll; }
};

enum class OutputEnd {
    NoDac,            // the device has no DAC: nothing done, DacPreloaded not raised
    NothingToOutput,  // "ЦАП" or both channels off: DacPreloaded raised, nothing else done
    Terminated,       // the thread was asked to stop
    StreamsDisabled,  // the device stopped taking words because its streams were disabled: no report
    Failed,           // `message` is the report
};

struct OutputResult {
    OutputEnd end = OutputEnd::Terminated;
    std::string message;  // Failed only: the first error of the run
    bool operator==(const OutputResult&) const = default;
};

class DacOutput {
public:
    DacOutput(DacRunSnapshot snapshot, OutputHost& host);
    DacOutput(const DacOutput&) = delete;
    DacOutput& operator=(const DacOutput&) = delete;

    // The whole output of the run; returns how it ended. The first error ends it. Never throws.
    // The buffers live until the object is destroyed.
    OutputResult Run();

    // After Run: the DAC streams fed (Z210_STREAM_DAC1/DAC2) and how many.
    uint32_t StreamMask() const { return streamMask_; }
    int ChannelCount() const { return channelCount_; }

private:
    void Execute();
    bool PrepareOutput();
    bool WaitForAdcStreams();
    bool StartOutput();
    bool OutputBlock();
    bool SynthesizeBlock();
    bool SendBlock();
    bool ShortSend(bool nothingSent);
    bool Stopping() const;
    // Records the first error of the run and stops the output; returns false.
    bool Report(std::string_view text);
    // Stops the output without a report; returns false.
    bool StopSilently();

    DacRunSnapshot snapshot_;
    OutputHost& host_;
    DacSetup setup_;
    uint32_t streamMask_ = 0;
    int channelCount_ = 0;
    uint64_t nextSample_ = 0;  // index in the run of the next block's first sample
    std::unique_ptr<double[]> dac1_;
    std::unique_ptr<double[]> dac2_;
    std::unique_ptr<uint32_t[]> sendBuffer_;
    bool aborted_ = false;
    OutputResult result_;
};

}  // namespace z210
