// The unit of a generator channel's sine amplitude as SOURce{n}:VOLTage takes and answers it:
// RMS, peak to peak or peak. The state holds the amplitude as its peak, so the unit and the
// multimeter's AC type (VOLTage:AC:TYPE) only change how it is written, never what plays.
#pragma once

#include <cmath>

namespace z210::scpi {

enum class SourceUnit { Vrms, Vpp, Vpk };

// Volts of peak per volt of amplitude in the unit.
inline double PeakPerUnit(SourceUnit unit) {
    switch (unit) {
        case SourceUnit::Vrms: return std::sqrt(2.0);
        case SourceUnit::Vpp: return 0.5;
        case SourceUnit::Vpk: break;
    }
    return 1.0;
}

}  // namespace z210::scpi
