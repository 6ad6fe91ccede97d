// Writing Z210_Metr.ini through the settings table: the default file and the current settings,
// each section as one edit of the file.
#pragma once

#include <functional>

#include "ini_file.h"
#include "settings_table.h"
#include "settings_values.h"

namespace z210::settings {

// Writes every key of the section with its default-file value, in file order.
bool WriteDefaults(IniEdit& edit, Section section);

// Decides whether a key marked Saved::WhileEnabled is written (its control is enabled).
using SaveCondition = std::function<bool(const SettingRow& row, int index)>;

// Writes the section's keys that a save rewrites, with the values given; keys marked
// Saved::WhileEnabled only where the condition allows. False when a write is refused.
bool WriteSettings(IniEdit& edit, Section section, const SettingsValues& values, const SaveCondition& condition);

// The application, discovery and log keys, and the device keys, that a save writes.
bool SaveAppSettings(IniEdit& edit, const SettingsValues& values, const SaveCondition& condition);
bool SaveDeviceSettings(IniEdit& edit, const SettingsValues& values, const SaveCondition& condition);

}  // namespace z210::settings
