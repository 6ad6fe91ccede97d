// The attached devices as Z210_Clock numbers them (boards first, then modules, from 1), what
// their listing says, and which of them a run opens.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "device_session.h"
#include "z210api.h"

namespace z210 {

// Texts of the device steps.
inline constexpr const char* kNoDeviceText = "Не найдено ни одного устройства типа Z210!!!";
inline constexpr const char* kListStep = "поиск устройств";

// Why the devices could not be listed (an Enumerate result other than Listed and NoDevices), with
// the library's text for the operation that failed.
std::string ListFailureText(Enumeration result);

// The serials of the listed devices, in list order.
std::vector<std::string> ListedSerials(const DeviceSession& session);

// The device to open: the one `named` names (its serial, else its number in the list), else the
// listed one whose serial the settings keep, else the first. Nothing when `named` names none.
std::optional<size_t> ChooseDevice(const std::vector<std::string>& serials, const std::optional<std::string>& named,
                                   const std::string& savedSerial);

// "1.5" for a board, "1.2.3" for a module.
std::string FirmwareText(const Z210_DEV_INFO& info, DeviceKind kind);

}  // namespace z210
