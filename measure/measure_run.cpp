#include "measure_run.h"

#include <memory>
#include <optional>
#include <string>

#include "adc/run/acquisition_run.h"
#include "calibration_table.h"
#include "device_session.h"
#include "instrument/device_steps.h"
#include "instrument/generator_run.h"
#include "instrument/record_time.h"
#include "instrument/recording_view.h"
#include "first_record_file.h"
#include "record_writer.h"

namespace z210::measure {

namespace {

constexpr const char* kNoDacText = "у устройства нет ЦАП, генератор недоступен";

int Fail(const RunStreams& streams, const std::string& text) {
    streams.err << "Z210_Measure: " << text << "\n";
    return kExitFailed;
}

// The exit code of a failed device step, its message written.
int Fail(const RunStreams& streams, const DeviceFailure& failure) {
    Fail(streams, failure.Line());
    return failure.kind == DeviceFailure::Kind::NotListed ? kExitBadCommandLine : kExitFailed;
}

// The exit code and the message of a run that has ended.
int RunEnd(const RecordWriter& writer, const std::optional<DeviceFailure>& runFailure, const std::string& generatorError,
           const RunRequest& request, const RunStreams& streams, const StopRequest& stop) {
    int code = 0;
    if (runFailure) code = Fail(streams, runFailure->Line());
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
int RunRecords(Z210_HANDLE h, const InstrumentConfig& run, const Programmed& programmed, const CalibrationTable& working,
               const RunRequest& request, const RunStreams& streams, const DeviceNames& device, StopRequest& stop) {
    const AcquisitionSetup acquisition =
        ToAcquisitionSetup(run, programmed.table, {programmed.adcFreq, programmed.frameFreq, run.dacRateKhz * 1000.0},
                           working.AdcCodeCoef, NoSignalRule::IsStatus);
    std::optional<FirstRecordFile> file;
    if (request.output)
        file.emplace(*request.output, request.append ? FdOutput::FileMode::Append : FdOutput::FileMode::Replace, &stop.raised);
    RecordOutput& out = file ? static_cast<RecordOutput&>(*file) : streams.standardOutput;
    RecordWriter writer(run, request, out, streams, device, stop.raised);
    RecordingView view(acquisition, device.serial, request.records, writer, stop.raised);
    std::string generatorError;
    // The standard output gets its header at once; the file with its first record.
    if (file || writer.WriteHeader()) {
        // The generator takes part only on a device with DAC (RunMeasurement sees to it).
        const DacRunSnapshot dac = ToGeneratorSetup(run, h, true, programmed.dacHz, working.DacCodeCoef);
        RunHandshake handshake;
        generatorError = RunWithGenerator(h, acquisition, dac, view, stop.raised, handshake).text;
    }
    stop.deviceStopped.store(true);
    if (streams.progress && writer.Records() > 0) *streams.progress << "\n" << std::flush;
    return RunEnd(writer, view.Failure(), generatorError, request, streams, stop);
}

}  // namespace

int RunMeasurement(const InstrumentConfig& setup, const RunRequest& request, const RunStreams& streams,
                   StopRequest& stop) {
    DeviceSession session;
    DeviceNames device;
    if (const StepFailure failure = OpenDevice(session, setup, request.device, device)) return Fail(streams, *failure);
    if (device.notice) streams.err << "Z210_Measure: " << *device.notice << "\n";
    CalibrationTables calibration;
    LoadCalibrationTables(calibration, session.DeviceInfo());
    InstrumentConfig run = setup;
    if (run.dacEnabled && !session.HasDac()) {
        // A settings file's generator is off on a device without DAC, as in the window.
        if (request.dacNamed) return Fail(streams, device.name + ": " + kNoDacText);
        run.dacEnabled = false;
    }
    Programmed programmed;
    if (const StepFailure failure = ProgramDevice(session.Handle(), run, device.name, programmed))
        return Fail(streams, *failure);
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
