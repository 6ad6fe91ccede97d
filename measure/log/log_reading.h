// What a log line of a record holds, as plain values: the record's stamp, and one reading per
// channel with its status. Plain C++, no Qt, no device: Z210_Measure and the window fill them from
// what they measured.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace z210::reading_log {

enum class ReadingStatus {
    Ok,
    Overload,  // the record held samples at the range's full-scale code: the input exceeds the range
    NoSignal,  // spectrum method: no AC signal; the channel has no values
};

// "ok", "overload", "no-signal".
std::string_view StatusName(ReadingStatus status);

// One channel's reading as its line shows it. A value the channel does not give is empty.
struct LogReading {
    int channel = 1;          // the input's number, from 1
    double rangeVolts = 0.0;  // 10, 5, 2, 1, 0.5 or 0.2
    int parameterType = 0;    // 0 DC, 1 AC, 2 AC+DC
    std::optional<double> dcVolts, acVolts, frequencyHz;
    ReadingStatus status = ReadingStatus::Ok;
};

// What every line of a record repeats.
struct RecordStamp {
    uint64_t record = 0;                         // from 1
    double seconds = 0.0;                        // from the run's start to the record's end
    std::chrono::system_clock::time_point utc;   // the record's end
    std::string serial;                          // the device's serial number
    double frameHz = 0.0;                        // samples per second of each channel, as the device ran
    uint32_t samples = 0;                        // samples per channel in the record (N)
};

// A channel's measured values as the measurement gives them (volts, hertz; 0 where not computed)
// and what the record says about them.
struct MeasuredChannel {
    double dcVolts = 0.0, acVolts = 0.0, frequencyHz = 0.0;
    bool overRange = false;
    bool noSignal = false;
};

// The reading the window's panel would show: DC for DC and AC+DC, AC for AC and AC+DC, the
// frequency for AC by the spectrum method; no value without signal. The status: Overload when the
// record was over-range (the values stay), else NoSignal without signal, else Ok.
LogReading ReadingOf(int channel, double rangeVolts, int parameterType, bool spectrumMethod,
                     const MeasuredChannel& measured);

}  // namespace z210::reading_log
