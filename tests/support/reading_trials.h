// Records of known content measured many times by each method, for the tests and the figures of
// the readings' uncertainties: a DC level, a sine and a second tone in white Gaussian noise, each
// record with its own noise and phase from a fixed seed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adc/core/measurement.h"

namespace z210::trials {

enum class Method { Sum, Spectrum, Fit };
const char* MethodName(Method method);

struct Signal {
    double dc = 0.0;
    double amplitude = 0.0;  // of the sine, volts peak
    double cycles = 0.0;     // of the sine in the record
    double noise = 0.0;      // standard deviation per sample
    double secondAmplitude = 0.0;
    double secondCycles = 0.0;
};

// A sine at snrDb (its mean square over the noise's variance) of amplitude 1.
Signal SineAt(double cycles, double snrDb, double dc = 0.0);

// How a method's readings of one signal came out over many records.
struct Figures {
    struct Value {
        int count = 0;         // readings with a value and an uncertainty
        double meanError = 0;  // mean of (value - truth)
        double spread = 0;     // standard deviation of the values
        double meanU = 0;      // mean uncertainty
        double covered = 0;    // share of readings with |value - truth| <= 2 u
    };
    Value dc, ac, frequency;
    std::map<ReadingDomain, int> domains;
    int records = 0;
    double Share(ReadingDomain domain) const;
};

// The measurement of one method at one record length, with its buffers.
class Rig {
public:
    Rig(Method method, uint32_t n);
    ~Rig();
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    static constexpr double kFrameHz = 100000.0;

    // Measures one record of the signal (seeded by `record`) as an AC+DC or an AC channel.
    ChannelValues Measure(const Signal& signal, uint64_t record, int parameterType);
    // Measures `records` records and compares them with the truth: DC and amplitude of the sine
    // (the sum method's AC also holds the noise and a second tone: its truth is their RMS together) and frequency.
    Figures Run(const Signal& signal, int records);

private:
    struct Buffers;
    Method method_;
    uint32_t n_;
    std::unique_ptr<Buffers> buffers_;
};

}  // namespace z210::trials
