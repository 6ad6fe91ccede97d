// What a simulated bench holds: the devices, what is wired to their inputs, the faults to inject.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../z210_ranges.h"
#include "../z210api.h"

namespace z210sim {

inline constexpr int kInputCount = 32;
inline constexpr uint32_t kReferenceHz = 2000000;
using z210::kRangeVolts;

// Codes a counter input counts through before it starts again at 0: the full range.
inline constexpr int64_t kCounterCodes = Z210_ADC_FULL_SCALE_CODES;

// One term of an input's signal; an input carries the sum of its terms.
//
// Counter is a test pattern, not a voltage: an input with a counter term converts, on every
// logical channel that reads it, to the raw code (value + n) mod kCounterCodes, n being the
// channel's conversion number since the streams started. Its other terms, the clipping, the
// averaging and the device's calibration error do not apply, so every word of a stream is known
// exactly. In differential mode the counter of the pair's first input counts.
struct SignalTerm {
    enum class Kind { Constant, Sine, Noise, Dac, Counter };
    Kind kind = Kind::Constant;
    double value = 0.0;      // Constant: volts; Sine: amplitude (peak volts); Noise: sigma (volts);
                             // Counter: the first code, 0 to kCounterCodes - 1
    double frequencyHz = 0;  // Sine
    double phaseDeg = 0;     // Sine
    int dacChannel = 0;      // Dac: 0 or 1, the looped-back DAC output
};

struct InputSource {
    std::vector<SignalTerm> terms;  // empty: the input is at 0 V
};

enum class DeviceKind { P210, U210 };

struct Firmware {
    uint8_t major = 1, minor = 0, patch = 0;
};

struct DeviceModel {
    DeviceKind kind = DeviceKind::P210;
    std::string serial;
    std::string name;  // the name it reports; empty: "P210" or "U210" after its kind
    bool hasDac = true;
    bool hidden = false;  // attached but not enumerated
    Firmware firmware;
    std::array<Z210_COEF, 6> adcCoef{};  // factory pairs: the device's own error, ranges 0..5
    std::array<Z210_COEF, 2> dacCoef{};
    std::array<InputSource, kInputCount> inputs{};
    uint64_t noiseSeed = 1;
};

// A fault injected into an operation.
struct FaultRule {
    enum class Action {
        Fail,    // the operation returns `code`
        Short,   // Z210_Recv returns / Z210_Send accepts at most `words`
        Vanish,  // the device disappears: this and every later call fail
    };
    std::string operation;  // e.g. "Z210_Recv"
    std::string serial;     // only calls on this device; empty: any device (or no device)
    uint32_t call = 0;      // the n-th matching call (1-based); 0: every call
    Action action = Action::Fail;
    int32_t code = Z210_ERR_INJECTED;
    uint32_t words = 0;
};

struct BenchSetup {
    std::vector<DeviceModel> devices;  // P-210 boards are listed before U-210 modules
    double speed = 1.0;               // device time per real time; 0: unpaced (time moves on demand)
    uint32_t adcBufferWords = 4u << 20;
    uint32_t dacFifoWords = 4u << 20;
    std::vector<FaultRule> faults;
};

// The name a device reports in its record and its description.
std::string DeviceName(const DeviceModel& device);

DeviceModel DefaultBoard(int number);   // 1-based: realistic serial, firmware 1.5, calibration, inputs
DeviceModel DefaultModule(int number);  // firmware 1.2.3
// A bench of default boards and modules, numbered from 1 (P-210 boards first), all with DAC.
BenchSetup BenchOf(int boards, int modules);
BenchSetup DefaultBench();  // one board and one module

// The default wiring: input 1 is DAC 1, input 2 is DAC 2, every other input a distinct signal.
std::array<InputSource, kInputCount> DefaultInputs(int deviceNumber);

}  // namespace z210sim
