// The instrument's set-up to and from Z210_Metr.ini's values, read with the window's rules; the
// set-up of a fresh default file; a settings file read whole. Reads the file through the settings
// table (Qt Core).
#pragma once

#include <string>
#include <variant>

#include "instrument/instrument_config.h"
#include "settings_values.h"

namespace z210 {

// The pages as the window shows them after reading these values: in differential mode only
// channels 1..16 can be checked, and with "Все каналы" all of them are; a group range or type
// list with a selection sets every panel; "Все каналы" then shows the panels' common state; the
// ADC rate is the file's value (below 1 kHz: 500) to 0.1 kHz as the rate field shows it; each
// generator channel's values are the file's to 0.001, the sine's checked as Enter in its frequency
// field checks them, to the number. The file's ADC flag is the window's own: the set-up measures.
InstrumentConfig FromSettings(const settings::SettingsValues& values);

// The set-up of a fresh Z210_Metr.ini.
InstrumentConfig DefaultConfig();

// The set-up of the settings file at path, or why it is refused (a phrase naming the file): it
// cannot be read, or it holds no key of Z210_Metr.ini's sections (an empty file, another file,
// another encoding), which would silently measure with fallback settings.
std::variant<InstrumentConfig, std::string> ReadConfigFile(const std::string& path);

}  // namespace z210
