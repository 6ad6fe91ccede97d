// The one line that says what the multimeter measures: the computation method, the record's
// length and N, and whether an AC value is an RMS value or an amplitude. Plain C++ without Qt.
#pragma once

#include <cstdint>
#include <string>

#include "settings/measurement_kinds.h"

namespace z210 {

struct SummaryInput {
    ComputationMethod method = ComputationMethod::Sum;
    AmplitudeType amplitude = AmplitudeType::Rms;
    double acquisitionTime = 0;  // s, the settings' least record time
    double frameHz = 0;          // samples per second of each channel; 0: not known yet
    uint32_t samples = 0;        // N of a record; 0: not known yet
};

// "Метод: fft (спектр) | запись 1.049 с, N = 131072 | AC: rms (СКЗ)". Without a known rate or N the
// record's part gives the least time the settings ask for.
std::string SummaryText(const SummaryInput& input);

}  // namespace z210
