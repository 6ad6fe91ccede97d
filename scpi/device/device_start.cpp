#include "scpi/device/device_start.h"

#include <sstream>

#include "device_list.h"
#include "device_steps.h"
#include "record_output.h"
#include "scpi/commands/instrument_state.h"

namespace z210::scpi {

std::variant<StartedDevice, int> StartDevice(DeviceSession& session, const measure::MeasureSetup& setup,
                                              const std::optional<std::string>& device, std::ostream& err,
                                              std::string_view program) {
    std::ostringstream unused;
    StreamOutput records(unused);
    const measure::RunStreams streams{records, err, nullptr, program};
    measure::RunRequest request;
    request.device = device;
    StartedDevice started;
    measure::DeviceNames names;
    if (const measure::Ended ended = measure::OpenDevice(session, setup, request, streams, names)) return *ended;
    started.device.name = names.name;
    const std::string& name = started.device.name;
    CalibrationTables calibration;
    LoadCalibrationTables(calibration, session.DeviceInfo());
    started.device.handle = session.Handle();
    started.device.hasDac = session.HasDac();
    started.device.working = calibration.WorkingCoefs;
    started.identity = {std::string(DeviceTypeText(session.Kind())), session.OpenSerial(),
                        measure::FirmwareText(session.DeviceInfo(), session.Kind()), session.HasDac()};

    measure::MeasureSetup programmed = SetupOf(StateOf(setup));
    programmed.dacEnabled = session.HasDac();
    if (measure::ChannelTableOf(programmed, programmed.averaging).entries.empty()) return started;
    measure::Programmed rates;
    if (const measure::Ended ended = measure::ProgramDevice(session.Handle(), programmed, name, streams, rates)) return *ended;
    started.adcFreq = rates.adcFreq;
    started.dacFreq = session.HasDac() ? rates.dacHz : 0.0;
    return started;
}

}  // namespace z210::scpi
