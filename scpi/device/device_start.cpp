/*
 * Opens the device and programs it once at start, turning any step failure into an exit code after
 * one line on err. OpenDevice fills in the names, calibration tables are loaded from the device
 * info before the working coefficients are copied, and the identity text is built from the
 * session. The set-up is then programmed only when its channel table has entries, so the rates
 * stay 0 otherwise.
 */
#include "scpi/device/device_start.h"

#include "instrument/device_list.h"
#include "instrument/device_steps.h"
#include "scpi/commands/instrument_state.h"

namespace z210::scpi {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadCommandLine = 2;

}  // namespace

std::variant<StartedDevice, int> StartDevice(DeviceSession& session, const InstrumentConfig& setup,
                                              const std::optional<std::string>& device, std::ostream& err,
                                              std::string_view program) {
    const auto fail = [&](const DeviceFailure& failure) {
        err << program << ": " << failure.Line() << "\n";
        // A --device naming no listed device gives 2; every other failure gives 1.
        return failure.kind == DeviceFailure::Kind::NotListed ? kExitBadCommandLine : kExitFailed;
    };
    StartedDevice started;
    DeviceNames names;
    if (const StepFailure failure = OpenDevice(session, setup, device, names)) return fail(*failure);
    if (names.notice) err << program << ": " << *names.notice << "\n";
    started.device.name = names.name;
    started.device.serial = names.serial;
    const std::string& name = started.device.name;
    CalibrationTables calibration;
    LoadCalibrationTables(calibration, session.DeviceInfo());
    started.device.handle = session.Handle();
    started.device.hasDac = session.HasDac();
    started.device.working = calibration.WorkingCoefs;
    started.identity = {std::string(DeviceTypeText(session.Kind())), session.OpenSerial(),
                        FirmwareText(session.DeviceInfo(), session.Kind()), session.HasDac()};

    // The set-up is passed through the command state and back, so it is programmed as the server's
    // state would hold it, with the DAC on whenever the device has one.
    InstrumentConfig programmed = SetupOf(StateOf(setup));
    programmed.dacEnabled = session.HasDac();
    // No channels to program: the device is returned with all rates at 0.
    if (ChannelTableOf(programmed, programmed.averaging).entries.empty()) return started;
    Programmed rates;
    if (const StepFailure failure = ProgramDevice(session.Handle(), programmed, name, rates)) return fail(*failure);
    started.adcFreq = rates.adcFreq;
    started.frameFreq = rates.frameFreq;
    started.frameChannels = static_cast<uint32_t>(rates.table.entries.size());
    // Reported as 0 when the device has no DAC, whatever rate was programmed.
    started.dacFreq = session.HasDac() ? rates.dacHz : 0.0;
    return started;
}

}  // namespace z210::scpi
