#include "measure_run.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "adc/run/acquisition_run.h"
#include "adc/run/acquisition_texts.h"
#include "adc/rules/adc_divider.h"
#include "adc/rules/adc_rate_device.h"
#include "calibration_table.h"
#include "adc/rules/channel_table_device.h"
#include "device_list.h"
#include "device_session.h"
#include "library_failure.h"
#include "dac/core/output_core.h"
#include "record_time.h"
#include "record_writer.h"
#include "result_format.h"

namespace z210::measure {

namespace {

constexpr const char* kGeneratorStep = "генератор";
constexpr const char* kOpenFailedText = "Ошибка установления связи с устройством!";
constexpr const char* kConfigureFailedText = "Ошибка настройки устройства!";
constexpr const char* kNoDacText = "у устройства нет ЦАП, генератор недоступен";
// The window's text when the device refuses the DAC rate of the settings.
constexpr const char* kDacRateRefusedText = "Не могу установить чатоту вывода синхронных данных!";

// The generator's thread and window: no LED, real pauses.
class GeneratorHost : public OutputHost {
public:
    GeneratorHost(const std::atomic<bool>& end, const std::atomic<bool>& adcStreamsReady, std::atomic<bool>& dacPreloaded)
        : end_(end), adcStreamsReady_(adcStreamsReady), dacPreloaded_(dacPreloaded) {}
    bool TerminationRequested() const override { return end_.load(); }
    bool AdcStreamsReady() const override { return adcStreamsReady_.load(); }
    void RaiseDacPreloaded() override { dacPreloaded_.store(true); }
    void SetLed(bool) override {}
    void Sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }

private:
    const std::atomic<bool>& end_;
    const std::atomic<bool>& adcStreamsReady_;
    std::atomic<bool>& dacPreloaded_;
};

// The generator of a run on its own thread, ended and joined on every path. Its failure raises
// the run's stop flag: the acquisition may be waiting for its preload.
class GeneratorThread {
public:
    GeneratorThread(DacRunSnapshot snapshot, const std::atomic<bool>& adcStreamsReady, std::atomic<bool>& dacPreloaded,
                    std::atomic<bool>& runStop)
        : host_(end_, adcStreamsReady, dacPreloaded),
          thread_([this, snapshot = std::move(snapshot), &runStop] {
              DacOutput output(snapshot, host_);
              result_ = output.Run();
              failedCall_ = LastLibraryCall();
              if (result_.end == OutputEnd::Failed) runStop.store(true);
          }) {}
    ~GeneratorThread() { Finish(); }
    GeneratorThread(const GeneratorThread&) = delete;
    GeneratorThread& operator=(const GeneratorThread&) = delete;

    // Ends the output and waits for the thread; then its failure text, if it failed.
    std::string Finish() {
        end_.store(true);
        if (thread_.joinable()) thread_.join();
        return result_.end == OutputEnd::Failed ? FailureText(kGeneratorStep, result_.message, failedCall_) : "";
    }

private:
    std::atomic<bool> end_{false};
    GeneratorHost host_;
    OutputResult result_;
    LibraryCall failedCall_;
    std::thread thread_;
};

int Fail(const RunStreams& streams, const std::string& text) {
    streams.err << "Z210_Measure: " << text << "\n";
    return kExitFailed;
}

// The exit code of a step that ended the measurement (its message written), or nothing.
using Ended = std::optional<int>;

// Lists the devices and opens the one to measure with in the fixed clocking mode; `name` is then
// its type and serial.
Ended OpenDevice(DeviceSession& session, const MeasureSetup& setup, const RunRequest& request,
                 const RunStreams& streams, DeviceNames& device) {
    const Enumeration listed = session.Enumerate();
    if (listed == Enumeration::NoDevices) return Fail(streams, kNoDeviceText);
    if (listed != Enumeration::Listed) return Fail(streams, ListFailureText(listed));
    const std::vector<std::string> serials = ListedSerials(session);
    const std::optional<size_t> index = ChooseDevice(serials, request.device, setup.serial);
    if (!index) {
        streams.err << "Z210_Measure: --device: нет устройства '" << *request.device << "' среди "
                    << session.DeviceCount() << " найденных (список: --list)\n";
        return kExitBadCommandLine;
    }
    device.serial = session.SerialAt(*index);
    device.name = std::string(DeviceTypeText(session.KindAt(*index))) + " " + device.serial;
    const std::string& name = device.name;
    const bool savedAttached = std::find(serials.begin(), serials.end(), setup.serial) != serials.end();
    if (!request.device && !setup.serial.empty() && !savedAttached)
        streams.err << "Z210_Measure: устройства " << setup.serial
                    << " из настроек нет среди подключённых, измерение устройством " << name << "\n";
    if (session.Open(*index) != Z210_OK) return Fail(streams, FailureText(name, kOpenFailedText));
    if (session.Configure() != ConfigureFailure::None) return Fail(streams, FailureText(name, kConfigureFailedText));
    return std::nullopt;
}

// What the device was programmed with before the run.
struct Programmed {
    ChannelTable table;
    double adcFreq = 0.0, frameFreq = 0.0;  // as the device reported them
    double dacHz = 0.0;                     // as the device took it
};

// Programs the device as the window does when it applies its settings: the channel table, the
// ADC rate (an entered rate lowering the averaging first) and, with "ЦАП", the DAC rate.
Ended ProgramDevice(Z210_HANDLE h, const MeasureSetup& run, const std::string& name, const RunStreams& streams,
                    Programmed& programmed) {
    uint32_t averaging = run.averaging;
    if (run.rateEntered) {
        const std::optional<double> reference = ReadReferenceHz(h);
        if (!reference) return Fail(streams, FailureText(name, kNoReferenceText));
        const AveragingResult lowered = AveragingForRequest(*reference, run.adcRateKhz, averaging);
        if (lowered.status == DividerStatus::Ok) averaging = lowered.factor;
    }
    programmed.table = ChannelTableOf(run, averaging);
    const TableResult table = ProgramChannelTable(h, programmed.table);
    if (table.outcome == TableOutcome::Failed) return Fail(streams, FailureText(name, table.message.text));
    if (table.outcome == TableOutcome::Empty) return Fail(streams, FailureText(name, kNoChannelSelectedText));
    const AdcRateResult rate = ProgramAdcRate(h, run.adcRateKhz, averaging);
    if (rate.outcome != RateOutcome::Programmed) return Fail(streams, FailureText(name, rate.message.text));
    programmed.adcFreq = rate.adcFreq;
    programmed.frameFreq = rate.frameFreq;
    programmed.dacHz = run.dacRateKhz * 1000.0;
    if (run.dacEnabled && Z210_SetOutFreq(h, &programmed.dacHz) != Z210_OK)
        return Fail(streams, FailureText(name, kDacRateRefusedText));
    return std::nullopt;
}

// The output of the records: the file of --output, opened now (emptied or added to), or the
// standard output. Null, with its message written, when the file cannot be opened.
std::unique_ptr<RecordOutput> OpenOutput(const RunRequest& request, const RunStreams& streams, StopRequest& stop) {
    if (!request.output) return nullptr;
    std::string reason;
    std::unique_ptr<RecordOutput> file =
        FdOutput::OpenFile(*request.output, request.append ? FdOutput::FileMode::Append : FdOutput::FileMode::Replace,
                           &stop.raised, reason);
    if (!file) streams.err << "Z210_Measure: --output: не могу создать файл '" << *request.output << "' (" << reason << ")\n";
    return file;
}

// The exit code and the message of a run that has ended.
int RunEnd(const RecordWriter& writer, const std::string& generatorError, const RunRequest& request,
           const RunStreams& streams, const StopRequest& stop) {
    int code = 0;
    if (!writer.Error().empty()) code = Fail(streams, writer.Error());
    if (!generatorError.empty()) code = Fail(streams, generatorError);
    const WriteOutcome& output = writer.OutputEnd();
    if (output.end == WriteEnd::Failed) {
        const std::string name = request.output ? "'" + *request.output + "'" : "стандартный вывод";
        code = Fail(streams, "не могу записать результаты в " + name + " (" + output.reason + ")");
    }
    // A reader that went away wanted no more: the run ends as asked.
    if (output.end == WriteEnd::Closed) return code;
    const int signal = stop.signal.load();
    if (code == 0 && signal != 0 && request.records != 0 && writer.Records() < request.records)
        code = kExitSignalBase + signal;
    return code;
}

// The acquisition run, with the generator on its own thread when a DAC channel takes part.
int RunRecords(Z210_HANDLE h, const MeasureSetup& run, const Programmed& programmed, const CalibrationTable& working,
               const RunRequest& request, const RunStreams& streams, const DeviceNames& device, StopRequest& stop) {
    const AcquisitionSetup acquisition =
        MakeAcquisitionSetup(run, programmed.table, programmed.adcFreq, programmed.frameFreq, working.AdcCodeCoef);
    ChannelSelection selected{};
    for (const LogicalChannelEntry& entry : acquisition.channelTable) selected[entry.physical].store(true);
    std::atomic<bool> adcStreamsReady{false}, dacPreloaded{false};

    const std::unique_ptr<RecordOutput> file = OpenOutput(request, streams, stop);
    if (request.output && !file) return kExitBadCommandLine;
    RecordOutput& out = file ? *file : streams.standardOutput;
    RecordWriter writer(acquisition, run, request, out, streams, device, stop.raised);
    std::string generatorError;
    const bool header = !request.append || out.StartsEmpty();
    if (!header || writer.Write(HeaderText(request.format))) {
        std::optional<GeneratorThread> generator;
        if (acquisition.streamMask & (Z210_STREAM_DAC1 | Z210_STREAM_DAC2))
            // The generator takes part only on a device with DAC (RunMeasurement sees to it).
            generator.emplace(DacRunSnapshot{h, true, run.dacEnabled, programmed.dacHz, run.amplitudeType,
                                             working.DacCodeCoef, run.dac},
                              adcStreamsReady, dacPreloaded, stop.raised);
        RunAcquisition(h, writer, {stop.raised, adcStreamsReady, dacPreloaded, selected});
        if (generator) generatorError = generator->Finish();
    }
    stop.deviceStopped.store(true);
    if (streams.progress && writer.Records() > 0) *streams.progress << "\n" << std::flush;
    return RunEnd(writer, generatorError, request, streams, stop);
}

}  // namespace

int RunMeasurement(const MeasureSetup& setup, const RunRequest& request, const RunStreams& streams,
                   StopRequest& stop) {
    DeviceSession session;
    DeviceNames device;
    if (const Ended ended = OpenDevice(session, setup, request, streams, device)) return *ended;
    CalibrationTables calibration;
    LoadCalibrationTables(calibration, session.DeviceInfo());
    MeasureSetup run = setup;
    if (run.dacEnabled && !session.HasDac()) {
        // A settings file's generator is off on a device without DAC, as in the window.
        if (request.dacNamed) return Fail(streams, device.name + ": " + kNoDacText);
        run.dacEnabled = false;
    }
    Programmed programmed;
    if (const Ended ended = ProgramDevice(session.Handle(), run, device.name, streams, programmed)) return *ended;
    const auto channels = static_cast<uint32_t>(programmed.table.entries.size());
    if (const std::optional<std::string> problem =
            RecordTimeProblem(run.method, run.acquisitionTime, programmed.frameFreq, channels)) {
        streams.err << "Z210_Measure: " << (request.timeNamed ? "--time" : "время записи из настроек") << ": " << *problem
                    << "\n";
        return kExitBadCommandLine;
    }
    return RunRecords(session.Handle(), run, programmed, calibration.WorkingCoefs, request, streams, device, stop);
}

}  // namespace z210::measure
