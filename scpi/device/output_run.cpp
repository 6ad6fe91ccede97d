#include "scpi/device/output_run.h"

#include <chrono>
#include <string>
#include <utility>

#include "instrument/library_failure.h"
#include "scpi/device/device_error.h"

namespace z210::scpi {

namespace {

constexpr const char* kOutputStep = "выходы";
constexpr auto kStartPoll = std::chrono::milliseconds(5);
constexpr uint32_t kDacStreams = Z210_STREAM_DAC1 | Z210_STREAM_DAC2;
// The outputs start at once and are running as soon as the preload is done; the run looks for its
// stop every 2 ms, so that a measurement does not wait long for the outputs to give it the device.
const RunPauses kImmediateStart{std::chrono::milliseconds(0), std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                                std::chrono::milliseconds(1), std::chrono::milliseconds(2)};

// The window of a run without the ADC: it takes the set-up, says when the streams start and keeps
// the first failure.
class OutputView : public AcquisitionView {
public:
    OutputView(AcquisitionSetup setup, std::atomic<bool>& playing) : setup_(std::move(setup)), playing_(playing) {}
    AcquisitionSetup RunStarted() override { return setup_; }
    void AdcConfigured(const AdcRunShape&) override {}
    void DacRateSet(double) override {}
    void StreamsStarted() override { playing_.store(true); }
    void ShowRecord(const RecordValues&) override {}
    void ReportError(const std::string& text) override {
        error_ = DeviceError("outputs", FailureText(kOutputStep, text), LastLibraryCall());
    }
    const std::optional<Error>& Failure() const { return error_; }

private:
    AcquisitionSetup setup_;
    std::atomic<bool>& playing_;
    std::optional<Error> error_;
};

}  // namespace

OutputRun::OutputRun(Z210_HANDLE h, const AcquisitionSetup& setup, const DacRunSnapshot& dac,
                     std::function<void(Error)> failed, bool watched)
    : failed_(std::move(failed)), started_(!watched), thread_([this, h, setup, dac] { Run(h, setup, dac); }) {}

OutputRun::~OutputRun() { Stop(); }

void OutputRun::Run(Z210_HANDLE h, const AcquisitionSetup& setup, const DacRunSnapshot& dac) {
    OutputView view(setup, playing_);
    std::optional<Error> error;
    if (setup.streamMask & kDacStreams) {
        const GeneratorEnd generator = RunWithGenerator(h, setup, dac, view, stop_, handshake_, kImmediateStart);
        // The generator's failure stops the run: what the run reports after it follows from it.
        error = generator.text.empty() ? view.Failure() : DeviceError("generator", generator.text, generator.call);
    }
    bool report = false;
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
        error_ = error;
        report = error && started_;
    }
    if (report) failed_(*error);
}

std::optional<Error> OutputRun::WaitStarted() {
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (finished_) return error_;
            if (handshake_.dacPreloaded.load() && playing_.load()) {
                started_ = true;
                return std::nullopt;
            }
        }
        std::this_thread::sleep_for(kStartPoll);
    }
}

OutputRun::End OutputRun::Stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    const std::lock_guard lock(mutex_);
    return {handshake_.dacPreloaded.load() && playing_.load(), error_};
}

}  // namespace z210::scpi
