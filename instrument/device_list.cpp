/*
 * Turns a device session's listing into serials in list order, picks which listed device a run
 * opens, and words listing failures and firmware versions.
 */
#include "instrument/device_list.h"

#include <algorithm>

#include "decimal_text.h"
#include "instrument/library_failure.h"

namespace z210 {

std::string ListFailureText(Enumeration result) {
    // TooMany gets its own phrase naming kMaxDevices; every other result goes through FailureText.
    if (result == Enumeration::TooMany)
        return std::string(kListStep) + ": подключено больше " + std::to_string(DeviceSession::kMaxDevices) + " устройств";
    return FailureText(kListStep, "не могу получить список устройств");
}

std::vector<std::string> ListedSerials(const DeviceSession& session) {
    std::vector<std::string> serials;
    for (size_t i = 0; i < session.DeviceCount(); ++i) serials.push_back(session.SerialAt(i));
    return serials;
}

std::optional<size_t> ChooseDevice(const std::vector<std::string>& serials, const std::optional<std::string>& named,
                                   const std::string& savedSerial) {
    if (named) {
        // A serial match is tried before a number, so a device whose serial is "2" wins over the
        // second in the list.
        const auto found = std::find(serials.begin(), serials.end(), *named);
        if (found != serials.end()) return static_cast<size_t>(found - serials.begin());
        const std::optional<size_t> number = ParseDecimal<size_t>(*named);
        // Numbers are 1-based: "1" gives index 0, and 0 or a number past the count gives nothing.
        if (number && *number >= 1 && *number <= serials.size()) return *number - 1;
        return std::nullopt;
    }
    const auto saved = std::find(serials.begin(), serials.end(), savedSerial);
    // An empty saved serial never counts as a match, even against an empty listed serial; the
    // first device is chosen instead.
    return saved != serials.end() && !savedSerial.empty() ? static_cast<size_t>(saved - serials.begin()) : 0;
}

std::string FirmwareText(const Z210_DEV_INFO& info, DeviceKind kind) {
    if (kind == DeviceKind::Module) {
        const uint32_t v = info.U210Firmware;
        // The top three bytes form the version and the low byte is dropped: 0x01020300 gives
        // "1.2.3".
        return std::to_string(v >> 24) + "." + std::to_string(v >> 16 & 0xFF) + "." + std::to_string(v >> 8 & 0xFF);
    }
    const uint16_t v = info.P210Firmware;
    // The high byte is the major part and the low byte the minor: 0x0105 gives "1.5".
    return std::to_string(v >> 8) + "." + std::to_string(v & 0xFF);
}

}  // namespace z210
