// What the multimeter page hands on of a run for the pages and files that keep its readings: the
// run's measured channels when it starts, then each record's readings as the log writes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "adc/core/spectrum_snapshot.h"
#include "log_reading.h"
#include "settings/measurement_kinds.h"

namespace z210 {

struct FeedChannel {
    int channel = 0;        // physical, 0-based
    int rangeIndex = 0;     // 0 .. 5
    int parameterType = 0;  // kParameterDc, kParameterAc or kParameterAcDc
};

// A run as its first record will measure it: the channels checked then, in panel order.
struct RunFeed {
    std::vector<FeedChannel> channels;
    ComputationMethod method = ComputationMethod::Sum;
    std::string serial;
    double frameHz = 0.0;
    uint32_t samples = 0;
};

// A record: its stamp and the readings of the channels checked now, in panel order; the spectrum
// the window asked for, when the record has it.
struct RecordFeed {
    reading_log::RecordStamp stamp;
    std::vector<reading_log::LogReading> readings;
    std::shared_ptr<const SpectrumSnapshot> spectrum;
};

}  // namespace z210
