// The multimeter page's feed of a run's readings: its record sinks, the log file of its log
// controls and the run coordinator, get the run's channels, each record's readings and the run's
// end. Each goes in a queued call, after the synchronized step of the acquisition thread that
// brought it, so the record's gap never includes a file write or a chart.
#include <QCheckBox>
#include <QComboBox>

#include "adc/ui/multimeter_page.h"
#include "adc/ui/record_log_panel.h"
#include "z210_ranges.h"

namespace z210 {

namespace {

bool MeasuredType(int type) { return type >= kParameterDc && type <= kParameterAcDc; }

}  // namespace

std::array<RecordSink*, 2> MultimeterPage::RecordSinks() const { return {c_.RecordLog, &run_}; }

void MultimeterPage::FeedRunStart(const AdcRunShape& shape) {
    RunDescription run;
    for (size_t i = 0; i < runPhysChannels_; ++i) {
        if (!MeasuredType(runSetup_.parType[i]) || !selection_[i].load()) continue;
        run.channels.push_back({static_cast<int>(i), runSetup_.rangeIndex[i], runSetup_.parType[i]});
    }
    run.method = runSetup_.method;
    run.serial = window_.DeviceSerial();
    run.frameHz = shape.rates.frameFreq;
    run.samples = shape.samplesPerChannel;
    run.adcHz = shape.rates.adcFreq;
    runStart_ = std::chrono::system_clock::now();
    run.start = runStart_;
    measuredRun_ = run;
    recordNumber_ = 0;
    QMetaObject::invokeMethod(
        this,
        [this, run = std::move(run)] {
            for (RecordSink* sink : RecordSinks()) sink->RunStarted(run);
        },
        Qt::QueuedConnection);
}

void MultimeterPage::FeedRecord(const RecordValues& values, const RecordContext& context) {
    Record record;
    const std::chrono::duration<double> sinceStart = context.end - runStart_;
    record.stamp = {++recordNumber_, sinceStart.count(), context.end, measuredRun_.serial, measuredRun_.frameHz,
                    measuredRun_.samples, runStart_};
    const bool spectrumMethod = TransformsRecord(runSetup_.method);
    for (size_t i = 0; i < runPhysChannels_; ++i) {
        const int type = runSetup_.parType[i];
        if (!MeasuredType(type) || !c_.AdcFrames[i]->ChannelNumberLMDCheckBox->isChecked()) continue;
        record.readings.push_back(
            ReadingOf(static_cast<int>(i) + 1, RangeVoltsOf(runSetup_.rangeIndex[i]), type, spectrumMethod, values[i]));
    }
    if (context.spectrum) record.spectrum = std::make_shared<const SpectrumSnapshot>(*context.spectrum);
    QMetaObject::invokeMethod(
        this,
        [this, record = std::move(record)] {
            for (RecordSink* sink : RecordSinks()) sink->TakeRecord(record);
        },
        Qt::QueuedConnection);
}

void MultimeterPage::FeedRunEnd() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            c_.RecordLog->RunEnded();
            run_.MeasuredRunEnded();
        },
        Qt::QueuedConnection);
}

void MultimeterPage::ReadLogSettings(const settings::LogSettings& log) { c_.RecordLog->Apply(log); }

void MultimeterPage::CaptureLogSettings(settings::LogSettings& log) const { c_.RecordLog->Capture(log); }

}  // namespace z210
