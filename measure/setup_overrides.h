// The command line's options laid over a set-up taken from the settings.
#pragma once

#include <variant>

#include "measure_options.h"
#include "instrument/instrument_config.h"

namespace z210::measure {

// The set-up with every option given applied, or why it cannot be measured: a channel named that
// the connection mode does not have, or no channel at all (the window's text,
// kNoChannelSelectedText).
//
// --channels checks exactly the channels listed. Without it the panels keep their check boxes,
// and "Все каналы" checked takes in every channel of the connection mode. --rate without
// --average is an entered rate (InstrumentConfig::rateEntered). --dac1/--dac2 switch the channel and
// "ЦАП" on.
std::variant<InstrumentConfig, OptionError> ApplyOptions(InstrumentConfig setup, const Options& options);

}  // namespace z210::measure
