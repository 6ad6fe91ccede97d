/*
 * Runs the steps before a run. OpenDevice lists the devices, chooses one, names it, and opens and
 * configures it. ProgramDevice then writes the channel table, the ADC rate and, with the DAC on,
 * the DAC rate through the opened handle. Each step stops at its first failure and returns it with
 * the last library call, or nothing on success; ProgramDevice fills `programmed` as it goes.
 */
#include "instrument/device_steps.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "adc/rules/adc_divider.h"
#include "adc/rules/adc_rate_device.h"
#include "adc/rules/channel_table_device.h"
#include "adc/run/acquisition_texts.h"
#include "instrument/device_list.h"
#include "instrument/library_failure.h"

namespace z210 {

namespace {

constexpr const char* kOpenFailedText = "Ошибка установления связи с устройством!";
constexpr const char* kConfigureFailedText = "Ошибка настройки устройства!";
// The window's text when the device refuses the DAC rate of the settings.
constexpr const char* kDacRateRefusedText = "Не могу установить чатоту вывода синхронных данных!";

// The last library call is captured at the moment of failure, so Line can name the operation that
// failed.
DeviceFailure Failed(std::string step, std::string text) {
    return {DeviceFailure::Kind::Failed, std::move(step), std::move(text), LastLibraryCall()};
}

}  // namespace

// With an empty step, the text stands alone, as for the listing failures below.
std::string DeviceFailure::Line() const { return step.empty() ? text : FailureText(step, text, call); }

StepFailure OpenDevice(DeviceSession& session, const InstrumentConfig& config, const std::optional<std::string>& named,
                       DeviceNames& device) {
    const Enumeration listed = session.Enumerate();
    // Listing failures have no device to name yet, so their step is empty.
    if (listed == Enumeration::NoDevices) return Failed({}, kNoDeviceText);
    if (listed != Enumeration::Listed) return Failed({}, ListFailureText(listed));
    const std::vector<std::string> serials = ListedSerials(session);
    const std::optional<size_t> index = ChooseDevice(serials, named, config.serial);
    // ChooseDevice gives nothing only when `named` is set, so *named holds a value here. No
    // library call is attached, because none failed.
    if (!index)
        return DeviceFailure{DeviceFailure::Kind::NotListed, {},
                             "--device: нет устройства '" + *named + "' среди " + std::to_string(session.DeviceCount()) +
                                 " найденных (список: --list)",
                             {}};
    device.serial = session.SerialAt(*index);
    device.name = std::string(DeviceTypeText(session.KindAt(*index))) + " " + device.serial;
    const bool savedAttached = std::find(serials.begin(), serials.end(), config.serial) != serials.end();
    // The notice is given only when nothing was named and the saved serial is set but not
    // attached.
    if (!named && !config.serial.empty() && !savedAttached)
        device.notice = "устройства " + config.serial + " из настроек нет среди подключённых, измерение устройством " +
                        device.name;
    if (session.Open(*index) != Z210_OK) return Failed(device.name, kOpenFailedText);
    if (session.Configure() != ConfigureFailure::None) return Failed(device.name, kConfigureFailedText);
    return std::nullopt;
}

StepFailure ProgramDevice(Z210_HANDLE h, const InstrumentConfig& config, const std::string& name, Programmed& programmed) {
    // Starts from the set-up's factor; only an entered rate may lower it.
    uint32_t averaging = config.averaging;
    if (config.rateEntered) {
        const std::optional<double> reference = ReadReferenceHz(h);
        if (!reference) return Failed(name, kNoReferenceText);
        const AveragingResult lowered = AveragingForRequest(*reference, config.adcRateKhz, averaging);
        // Unless the divider status is Ok, the set-up's factor stands.
        if (lowered.status == DividerStatus::Ok) averaging = lowered.factor;
    }
    // The table is built with the same averaging that ProgramAdcRate is then given.
    programmed.table = ChannelTableOf(config, averaging);
    const TableResult table = ProgramChannelTable(h, programmed.table);
    if (table.outcome == TableOutcome::Failed) return Failed(name, table.message.text);
    // An empty table means no channel was selected.
    if (table.outcome == TableOutcome::Empty) return Failed(name, kNoChannelSelectedText);
    const AdcRateResult rate = ProgramAdcRate(h, config.adcRateKhz, averaging);
    if (rate.outcome != RateOutcome::Programmed) return Failed(name, rate.message.text);
    programmed.adcFreq = rate.adcFreq;
    programmed.frameFreq = rate.frameFreq;
    // Converts kHz to Hz (2.5 kHz becomes 2500). SetOutFreq takes its address, and the field keeps
    // what the device took.
    programmed.dacHz = config.dacRateKhz * 1000.0;
    // The DAC rate is sent only when the DAC is enabled; otherwise dacHz keeps the requested rate.
    if (config.dacEnabled && Z210_SetOutFreq(h, &programmed.dacHz) != Z210_OK) return Failed(name, kDacRateRefusedText);
    return std::nullopt;
}

}  // namespace z210
