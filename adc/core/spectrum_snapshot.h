// The magnitude spectrum of one channel of a record, as the spectrum method windowed and
// transformed it, for a display beside the readings. The acquisition fills it on its own thread;
// whoever shows it takes a copy. A display nobody looks at asks only to keep the transform: the
// acquisition then copies it and computes nothing, and the display completes it when it is shown.
#pragma once

#include <cstdint>
#include <vector>

namespace z210 {

struct SpectrumSnapshot {
    int channel = -1;      // physical channel (0-based) whose spectrum is wanted; -1: none
    bool keepOnly = false; // asked for: keep the record's transform, leave the rest to the display
    bool valid = false;    // the fields below hold the last record's spectrum of that channel
    double binHz = 0.0;    // frame rate / N: the frequency step of the bins
    double windowGain = 0.0;  // the window's mean value: a sine of amplitude A on a bin gives A times it
    double windowPower = 0.0; // the window's mean square: the band's power over it is the AC value squared
    std::vector<double> magnitudes;  // X[0 .. N/2 - 1] in volts (X[0] signed)
    int peak = -1;                   // the bin the measurement found as the peak, or -1
    uint32_t bandFirst = 0;          // the bins whose power made the AC value (empty when last < first)
    uint32_t bandLast = 0;
    // Kept only (valid false): the record's transform as the analyser wrote it (N values) and the
    // window's band half-width H, from which CompleteSpectrum makes the fields above.
    std::vector<double> transform;
    uint32_t halfWidth = 0;

    bool Kept() const { return !valid && !transform.empty(); }
};

// The magnitudes, the peak and its band of a transform f of length n (window half-width H), as
// the spectrum method finds them; the snapshot is then valid.
void FillSpectrum(const double* f, uint32_t n, uint32_t halfWidth, SpectrumSnapshot& spectrum);

// A kept snapshot made whole from its transform, which it then lets go; nothing for another.
void CompleteSpectrum(SpectrumSnapshot& spectrum);

}  // namespace z210
