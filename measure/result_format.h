// The lines a measured record gives: one per measured channel, as a table for people (the
// window's precision per range), as the record log's CSV lines (instrument/log), or as JSON lines
// with the same fields for programs (full precision).
#pragma once

#include <span>
#include <string>

#include "instrument/log/csv_log.h"
#include "instrument/reading.h"
#include "measure_options.h"
#include "instrument/instrument_config.h"

namespace z210::measure {

// The line before the records (with its line feed); empty for JSON lines, which name every field.
std::string HeaderText(OutputFormat format);

// The record's lines, one per reading, each with its line feed. CSV: CsvLines. JSON:
// one object per line with the CSV's fields (an empty value is null). Table: record, time in s,
// channel, range in V, type, DC in mV, AC in mV, frequency in kHz, each value with the window's
// decimals for its range, and the status in words when it is not "ok".
std::string RecordText(OutputFormat format, const RecordStamp& stamp,
                       std::span<const Reading> readings, const DisplayPrecision& precision);

}  // namespace z210::measure
