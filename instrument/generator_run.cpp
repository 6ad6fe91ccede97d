#include "instrument/generator_run.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "dac/core/output_core.h"
#include "instrument/library_failure.h"

namespace z210 {

namespace {

constexpr const char* kGeneratorStep = "генератор";

// The pauses between the generator's blocks are slept in slices of this length, so that the end of
// a run never waits out a whole pause.
constexpr auto kSleepSlice = std::chrono::milliseconds(2);

// The generator's thread and window: no LED, real pauses that end at the end of the run.
class GeneratorHost : public OutputHost {
public:
    GeneratorHost(const std::atomic<bool>& end, const std::atomic<bool>& adcStreamsReady, std::atomic<bool>& dacPreloaded,
                  std::chrono::milliseconds handshakePoll)
        : end_(end), adcStreamsReady_(adcStreamsReady), dacPreloaded_(dacPreloaded), handshakePoll_(handshakePoll) {}
    bool TerminationRequested() const override { return end_.load(); }
    bool AdcStreamsReady() const override { return adcStreamsReady_.load(); }
    // A failed preload leaves the flag down: the generator's failure stops the run instead, and
    // the flag tells the caller that the outputs play.
    void RaiseDacPreloaded(bool firstBlockIn) override {
        if (firstBlockIn) dacPreloaded_.store(true);
    }
    void SetLed(bool) override {}
    // The run's own poll of the handshake, on both sides.
    std::chrono::milliseconds HandshakePoll() const override { return handshakePoll_; }
    void Sleep(std::chrono::milliseconds duration) override {
        const auto until = std::chrono::steady_clock::now() + duration;
        for (auto now = std::chrono::steady_clock::now(); now < until && !end_.load(); now = std::chrono::steady_clock::now())
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(until - now, kSleepSlice));
    }

private:
    const std::atomic<bool>& end_;
    const std::atomic<bool>& adcStreamsReady_;
    std::atomic<bool>& dacPreloaded_;
    const std::chrono::milliseconds handshakePoll_;
};

// The generator of a run on its own thread, ended and joined on every path. Its failure raises
// the run's stop flag: the acquisition may be waiting for its preload.
class GeneratorThread {
public:
    GeneratorThread(DacRunSnapshot snapshot, const std::atomic<bool>& adcStreamsReady, std::atomic<bool>& dacPreloaded,
                    std::atomic<bool>& runStop, std::chrono::milliseconds handshakePoll)
        : host_(end_, adcStreamsReady, dacPreloaded, handshakePoll),
          thread_([this, snapshot = std::move(snapshot), &runStop] {
              DacOutput output(snapshot, host_);
              result_ = output.Run();
              failedCall_ = LastLibraryCall();
              if (result_.end == OutputEnd::Failed) runStop.store(true);
          }) {}
    ~GeneratorThread() { Finish(); }
    GeneratorThread(const GeneratorThread&) = delete;
    GeneratorThread& operator=(const GeneratorThread&) = delete;

    // Ends the output and waits for the thread; then how it ended.
    GeneratorEnd Finish() {
        end_.store(true);
        if (thread_.joinable()) thread_.join();
        if (result_.end != OutputEnd::Failed) return {};
        return {FailureText(kGeneratorStep, result_.message, failedCall_), failedCall_};
    }

private:
    std::atomic<bool> end_{false};
    GeneratorHost host_;
    OutputResult result_;
    LibraryCall failedCall_;
    std::thread thread_;
};

}  // namespace

GeneratorEnd RunWithGenerator(Z210_HANDLE h, const AcquisitionSetup& acquisition, const DacRunSnapshot& dac,
                              AcquisitionView& view, std::atomic<bool>& stop, RunHandshake& handshake,
                              const RunPauses& pauses) {
    ChannelSelection selected{};
    for (const LogicalChannelEntry& entry : acquisition.channelTable) selected[entry.physical].store(true);
    std::optional<GeneratorThread> generator;
    if (acquisition.streamMask & (Z210_STREAM_DAC1 | Z210_STREAM_DAC2))
        generator.emplace(dac, handshake.adcStreamsReady, handshake.dacPreloaded, stop, pauses.dacPoll);
    RunAcquisition(h, view, {stop, handshake.adcStreamsReady, handshake.dacPreloaded, selected}, pauses);
    return generator ? generator->Finish() : GeneratorEnd{};
}

}  // namespace z210
