// The lines a measured record gives: one per measured channel, as a table for people (the
// window's precision per range) or as CSV or JSON lines for programs (full precision).
#pragma once

#include <cstdint>
#include <string>

#include "measure_options.h"
#include "measure_setup.h"
#include "adc/core/measurement.h"

namespace z210::measure {

struct ResultLine {
    uint64_t record = 0;   // from 1
    double seconds = 0.0;  // since the run started
    int channel = 0;       // physical, 0-based
    int rangeIndex = 0;
    int parameterType = 0;  // 0 DC, 1 AC, 2 AC+DC
    ChannelValues values;   // V, V, Hz
};

// The line before the records (with its line feed); empty for JSON lines, which name every field.
std::string HeaderText(OutputFormat format);

// One record line with its line feed: record, time in s, channel (1-based), range in V, type, DC
// in mV, AC in mV, frequency in kHz. A value the type does not give stays empty (null in JSON), as
// the window leaves its value field: DC for AC, AC for DC, and the frequency except for AC by the
// spectrum method. The table formats each value with the window's decimals for its range; CSV and
// JSON give the shortest text that reads back as the same number.
std::string LineText(OutputFormat format, const ResultLine& line, ComputationMethod method,
                     const DisplayPrecision& precision);

}  // namespace z210::measure
