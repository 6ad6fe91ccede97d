/*
 * StatusName gives each status its log word. ReadingOf picks a channel's status and copies only
 * the values its parameter type shows.
 */
#include "log_reading.h"

namespace z210::reading_log {

std::string_view StatusName(ReadingStatus status) {
    switch (status) {
        case ReadingStatus::Ok: return "ok";
        case ReadingStatus::Overload: return "overload";
        // NoSignal breaks out of the switch to the return below, so any value outside the enum
        // also reads "no-signal".
        case ReadingStatus::NoSignal: break;
    }
    return "no-signal";
}

LogReading ReadingOf(int channel, double rangeVolts, int parameterType, bool spectrumMethod,
                     const MeasuredChannel& measured) {
    LogReading reading{channel, rangeVolts, parameterType, {}, {}, {}, ReadingStatus::Ok};
    // Over-range is tested first, so a record that is both over-range and without signal gets
    // Overload.
    if (measured.overRange)
        reading.status = ReadingStatus::Overload;
    else if (measured.noSignal)
        reading.status = ReadingStatus::NoSignal;
    // Without signal every value stays empty, even when the status is Overload.
    if (measured.noSignal) return reading;
    if (parameterType == 0 || parameterType == 2) reading.dcVolts = measured.dcVolts;
    if (parameterType == 1 || parameterType == 2) reading.acVolts = measured.acVolts;
    // The frequency is only given for AC (type 1) by the spectrum method; AC+DC (type 2) never
    // gets it here.
    if (parameterType == 1 && spectrumMethod) reading.frequencyHz = measured.frequencyHz;
    return reading;
}

}  // namespace z210::reading_log
