// Reading Z210_Metr.ini through the settings table: every key with its fallback. A value outside
// the range its control can show counts as one that does not parse and gives the fallback too.
// Each function reads the file once, whatever the number of keys.
#pragma once

#include "ini_file.h"
#include "settings_table.h"
#include "settings_values.h"

namespace z210::settings {

// Reads the keys of one section into values; the other values stay as they are.
void ReadSection(const IniFile& file, Section section, SettingsValues& values);

// Every key of every section.
SettingsValues ReadSettings(const IniFile& file);
// The application and discovery keys.
AppSettings ReadAppSettings(const IniFile& file);
// The device keys, with the method and amplitude texts turned into what they select.
DeviceSettings ReadDeviceSettings(const IniFile& file);
RangePrecision ReadRangePrecision(const IniFile& file);

// The values a fresh default file gives when it is read: every key's default-file value.
SettingsValues DefaultSettingsValues();

}  // namespace z210::settings
