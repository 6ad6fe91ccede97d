// The CSV lines of a record log, the same for Z210_Measure --format csv and the window's log:
// a header, then one line per channel of each record.
//
//   record,time_s,channel,range_v,type,dc_mv,ac_mv,freq_khz,status,utc,serial,frame_khz,n,
//   dc_u_mv,ac_u_mv,freq_u_khz,run
//
// Numbers to full precision (the shortest text that reads back as the same double), the time
// since the start to the microsecond; a value the channel does not give is an empty field, and so
// is an uncertainty the reading does not give. `run` is the run's start in UTC (as `utc`), the
// same on every line of a run: runs appended to one file stay apart, and record numbers restart
// with each. Columns are only ever added at the end, so that readers of the earlier ones keep
// working.
#pragma once

#include <chrono>
#include <span>
#include <string>

#include "instrument/reading.h"

namespace z210 {

// The header line, with its line feed.
std::string CsvHeader();

// The record's lines, one per reading in the order given, each with its line feed.
std::string CsvLines(const RecordStamp& stamp, std::span<const Reading> readings);

// "dc", "ac", "acdc" for the parameter types 0, 1, 2; empty for any other.
std::string TypeName(int parameterType);

// ISO 8601 in UTC to the millisecond: "2024-06-01T12:34:56.789Z".
std::string UtcText(std::chrono::system_clock::time_point time);

// The stamp's run column: its run's start as UtcText, empty when not known.
std::string RunText(const RecordStamp& stamp);

}  // namespace z210
