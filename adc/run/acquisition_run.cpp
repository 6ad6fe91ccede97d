/*
 * Runs one acquisition on the calling thread. RunAcquisition builds an AcquisitionRun that holds
 * the set-up, ADC shape, buffers and readings for the run, and calls Run. Run disables and stops
 * the streams, measures, and repeats the disable and stop whatever happened. Measure prepares the
 * device, waits for the DAC preload, starts the streams and loops record by record. Every failure
 * goes through Report, which latches aborted_ so only the first reaches the view; stop_ watches
 * aborted_, so each later Stopped() check ends the run.
 */
#include "adc/run/acquisition_run.h"

#include <algorithm>
#include <thread>

#include "adc/run/acquisition_texts.h"
#include "adc/core/record_sizing.h"
#include "adc/run/run_buffers.h"
#include "adc/run/spectrum_request.h"

namespace z210 {

namespace {

// A run whose mask holds either DAC bit waits for the DAC thread's preload before starting the
// streams.
constexpr uint32_t kDacStreams = Z210_STREAM_DAC1 | Z210_STREAM_DAC2;

// Zero or negative pauses skip the sleep entirely.
void Pause(std::chrono::milliseconds pause) {
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
}

class AcquisitionRun {
public:
    AcquisitionRun(Z210_HANDLE h, AcquisitionView& view, const RunSignals& runSignals, const RunPauses& pauses)
        : h_(h), view_(view), signals_(runSignals), pauses_(pauses) {}

    void Run() {
        Pause(pauses_.beforeStart);
        // A failure here sets aborted_, which skips Measure, but the stop sequence below still
        // runs.
        Report(DisableAndStopStreams(h_));
        if (!aborted_.load()) Measure();
        // The stop sequence follows every run, also one whose start failed.
        Report(DisableAndStopStreams(h_));
    }

private:
    // stop_ is built on both the terminate request and aborted_.
    bool Stopped() const { return stop_.Raised(); }

    // Reports the run's first failure; true when the step succeeded.
    bool Report(const StepResult& result) {
        if (result.Ok()) return true;
        // exchange lets only the first failure through to the view; later ones just return false.
        if (!aborted_.exchange(true)) view_.ReportError(result.error);
        return false;
    }

    void Measure() {
        try {
            PrepareRun();
            if (Stopped()) return;
            WaitForDacPreload();
            // If StartStreams fails, aborted_ is set and the loop condition ends the run at once.
            if (Report(StartStreams(h_))) view_.StreamsStarted();
            while (!Stopped()) {
                // A DAC-only run has no records and just polls for its stop, every 50 ms by
                // default.
                if (!(setup_.streamMask & Z210_STREAM_ADC))
                    Pause(pauses_.idlePoll);
                else if (!MeasureOneRecord())
                    break;
            }
        } catch (...) {
            // This catches any exception, including one thrown from a view call; it is reported
            // only if no failure came first.
            Report(StepResult::Failure(kRunExceptionText));
        }
    }

    void PrepareRun() {
        // The set-up is read once here and stays fixed for the whole run.
        setup_ = view_.RunStarted();
        if (Stopped()) return;
        Pause(pauses_.beforeSetUp);
        Report(StopStreams(h_));  // the set-up goes on; the run will not start
        if (setup_.streamMask & Z210_STREAM_ADC) {
            if (!PrepareAdc()) return;
            if (Stopped()) return;
        }
        // The DAC rate is set whenever the box is checked, even with no DAC stream in the mask.
        if (setup_.setDacRate) {
            double dacFreq = setup_.dacFreq;
            Report(SetDacRate(h_, dacFreq));  // the set-up goes on; the run will not start
            // The view gets dacFreq as it stands after SetDacRate, whether or not the call
            // succeeded.
            view_.DacRateSet(dacFreq);
        }
        if (!Report(WriteSettings(h_))) return;
        if (!Report(EnableStreams(h_, setup_.streamMask))) return;
        // This is raised only after EnableStreams succeeded, and it is never lowered here.
        signals_.adcStreamsReady.store(true);
    }

    bool PrepareAdc() {
        AdcRunShape& shape = shape_;
        if (!Report(ConfigureAdc(h_, setup_, shape.rates))) return false;
        shape.lChannelCount = static_cast<uint32_t>(setup_.channelTable.size());
        // The block size comes from the frame rate ConfigureAdc actually set, not from the
        // requested one.
        shape.recvBlockWords = ReceiveBlockWords(shape.rates.frameFreq, shape.lChannelCount);
        const RecordSize size =
            SizeRecord(setup_.method, setup_.acquisitionTime, shape.rates.frameFreq, shape.lChannelCount);
        // Report returns false here, so the set-up stops with kNoSampleText.
        if (size.samplesPerChannel == 0) return Report(StepResult::Failure(kNoSampleText));
        shape.samplesPerChannel = size.samplesPerChannel;
        shape.recordWords = size.recordWords;
        view_.AdcConfigured(shape);
        return Report(MakeRunBuffers(size, signals_.terminated, buffers_));
    }

    void WaitForDacPreload() {
        if (!(setup_.streamMask & kDacStreams)) return;
        // The poll is floored at 1 ms so a zero dacPoll cannot spin. The wait ends on preload or
        // terminate, but not on aborted_.
        Pause(pauses_.dacFirstWait);
        while (!signals_.dacPreloaded.load() && !signals_.terminated.load()) Pause(std::max(pauses_.dacPoll, std::chrono::milliseconds(1)));
    }

    // One record from its receipt to the ADC stream switched on again. False when the run ends.
    bool MeasureOneRecord() {
        // The same receive buffer of N×L words is reused for every record.
        uint32_t* words = buffers_.rcvBuf.get();
        const uint32_t count = shape_.recordWords;
        if (!Report(ReceiveRecord(h_, words, count, shape_.recvBlockWords, signals_.terminated))) return false;
        // The ADC stream stays off while the record is processed and is switched on again at the
        // end.
        if (Stopped() || !Report(DisableAdcStream(h_))) return false;
        view_.RecordReceived();
        if (Stopped() || !Report(ConvertRecord(h_, words, buffers_.adcData.get(), count))) return false;
        if (Stopped() || !Report(CheckLChannelCount(h_, shape_.lChannelCount))) return false;
        if (Stopped()) return false;
        const RecordShape record{shape_.samplesPerChannel, shape_.lChannelCount, shape_.rates.frameFreq};
        // The request is read once per record; with no pointer it counts as kNoSpectrum.
        const SpectrumRequest request =
            UnpackSpectrumRequest(signals_.spectrumChannel ? signals_.spectrumChannel->load() : kNoSpectrum);
        spectrum_.channel = request.channel;
        spectrum_.keepOnly = request.keepOnly;
        // A negative channel means no snapshot is taken.
        SpectrumSnapshot* spectrum = spectrum_.channel >= 0 ? &spectrum_ : nullptr;
        if (MeasureRecord(setup_, record, buffers_, signals_.selected, stop_, values_, spectrum) ==
            MeasureOutcome::NoSignal)
            Report(StepResult::Failure(kNoSignalText));
        if (!Report(FlushInput(h_, words, count, signals_.terminated))) return false;
        if (Stopped()) return false;
        if (spectrum && (spectrum->valid || spectrum->Kept())) view_.SpectrumMeasured(*spectrum);
        view_.ShowRecord(values_);
        return !Stopped() && Report(EnableAdcStream(h_));
    }

    Z210_HANDLE h_;
    AcquisitionView& view_;
    const RunSignals& signals_;
    const RunPauses& pauses_;
    std::atomic<bool> aborted_{false};
    // stop_ points at signals_ and aborted_, so both must be declared before it.
    const StopFlags stop_{&signals_.terminated, &aborted_};
    AcquisitionSetup setup_;
    AdcRunShape shape_;
    RunBuffers buffers_;
    RecordValues values_{};
    SpectrumSnapshot spectrum_;
};

}  // namespace

// The run object and every buffer it holds end when this call returns.
void RunAcquisition(Z210_HANDLE h, AcquisitionView& view, const RunSignals& runSignals, const RunPauses& pauses) {
    AcquisitionRun(h, view, runSignals, pauses).Run();
}

}  // namespace z210
