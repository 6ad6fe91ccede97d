#include "sim_bench.h"

namespace z210sim {

namespace {

// Factory calibration of a device: offsets of some thousands of codes, scales within 1 % of 1,
// different for every device and range.
void FillCalibration(DeviceModel& device, int seed) {
    for (int r = 0; r < 6; ++r) {
        const int k = seed * 7 + r * 3;
        device.adcCoef[r].Offset = ((k % 2) ? -1.0 : 1.0) * (1500.0 + 431.0 * (k % 9));
        device.adcCoef[r].Scale = 1.0 + ((k % 5) - 2) * 0.0031 + 0.0007;
    }
    for (int c = 0; c < 2; ++c) {
        const int k = seed * 5 + c;
        device.dacCoef[c].Offset = ((k % 2) ? -1.0 : 1.0) * (1100.0 + 157.0 * (k % 7));
        device.dacCoef[c].Scale = 1.0 + ((k % 3) - 1) * 0.0042 + 0.0011;
    }
}

}  // namespace

std::string DeviceName(const DeviceModel& device) {
    if (!device.name.empty()) return device.name;
    return device.kind == DeviceKind::P210 ? "P210" : "U210";
}

std::array<InputSource, kInputCount> DefaultInputs(int deviceNumber) {
    std::array<InputSource, kInputCount> inputs{};
    inputs[0].terms.push_back({SignalTerm::Kind::Dac, 0, 0, 0, 0});
    inputs[1].terms.push_back({SignalTerm::Kind::Dac, 0, 0, 0, 1});
    for (int k = 2; k < kInputCount; ++k) {
        auto& terms = inputs[k].terms;
        // DC levels 0.1 V apart (negative on odd inputs) so swapped channels show.
        const double level = 0.1 * (k - 1) * ((k % 2) ? -1.0 : 1.0) + 0.01 * (deviceNumber - 1);
        terms.push_back({SignalTerm::Kind::Constant, level, 0, 0, 0});
        if (k % 4 == 3) terms.push_back({SignalTerm::Kind::Sine, 0.5, 100.0 * (k + 1), 0, 0});
        terms.push_back({SignalTerm::Kind::Noise, 0.001, 0, 0, 0});
    }
    return inputs;
}

namespace {

// A device of the default bench; `variant` makes serial, calibration, signals and noise its own.
DeviceModel DefaultDevice(DeviceKind kind, int number) {
    const bool board = kind == DeviceKind::P210;
    const int variant = board ? number : 100 + number;
    DeviceModel device;
    device.kind = kind;
    device.serial = std::to_string(board ? 21040517 + 1013 * (number - 1) : 22113064 + 977 * (number - 1));
    device.firmware = board ? Firmware{1, 5, 0} : Firmware{1, 2, 3};
    FillCalibration(device, variant);
    device.inputs = DefaultInputs(variant);
    device.noiseSeed = 0x5eed0000u + static_cast<uint64_t>(variant);
    return device;
}

}  // namespace

DeviceModel DefaultBoard(int number) { return DefaultDevice(DeviceKind::P210, number); }

DeviceModel DefaultModule(int number) { return DefaultDevice(DeviceKind::U210, number); }

BenchSetup BenchOf(int boards, int modules) {
    BenchSetup bench;
    for (int i = 1; i <= boards; ++i) bench.devices.push_back(DefaultBoard(i));
    for (int i = 1; i <= modules; ++i) bench.devices.push_back(DefaultModule(i));
    return bench;
}

BenchSetup DefaultBench() { return BenchOf(1, 1); }

}  // namespace z210sim
