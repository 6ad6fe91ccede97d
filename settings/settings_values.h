// The values of Z210_Metr.ini as the program holds them: read with their fallbacks, applied to the
// window, captured from it and saved. The settings table says which key holds which value.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

#include "settings/measurement_kinds.h"

namespace z210::settings {

inline constexpr int kAdcChannelCount = 32;
inline constexpr int kDacChannelCount = 2;
inline constexpr int kRangeCount = 6;

struct AppSettings {
    bool autoSave = false;
    int windowTop = -1;
    int windowLeft = -1;
    int calibrationSource = 1;  // reserved: kept, without effect
    QString serial;             // the module to open at start
};

struct DacChannelSettings {
    bool enabled = false;
    int signalType = 0;              // 0 constant, 1 sine
    double constantAmplitude = 1.0;  // V
    double sineAmplitude = 1.0;      // V
    double sineFrequencyKhz = 1.0;
    double sineOffset = 0.0;  // V
};

struct DeviceSettings {
    // The texts as the file holds them (the labels show them) and what they select.
    QString computationMethodText = QStringLiteral("sum");
    QString amplitudeTypeText = QStringLiteral("rms");
    ComputationMethod computationMethod = ComputationMethod::Sum;
    AmplitudeType amplitudeType = AmplitudeType::Rms;
    double maxAcquisitionTime = 0.75;  // s
    bool adcEnabled = false;
    double adcFrequencyKhz = 500;
    int inputConnection = 1;  // 0 common ground, 1 differential
    int averaging = 0;        // index 0..127
    bool allChannels = true;
    std::array<bool, kAdcChannelCount> channelEnabled{};
    int groupRange = 0;  // 0..5, -1 when the channels differ
    std::array<int, kAdcChannelCount> channelRange{};
    int groupParameterType = 2;  // 0..2, -1 when the channels differ
    std::array<int, kAdcChannelCount> channelParameterType{};
    // Decimal places shown per range, at most 10.
    std::array<int, kRangeCount> dcPrecision{}, acPrecision{}, frPrecision{};
    bool dacEnabled = false;
    double dacFrequencyKhz = 1000;
    std::array<DacChannelSettings, kDacChannelCount> dac{};
};

// Logging the readings from the window: on or off, and the file appended to.
struct LogSettings {
    bool enabled = false;
    QString file;
};

struct SettingsValues {
    AppSettings app;
    DeviceSettings device;
    LogSettings log;
};

// Decimal places per range and kind with their display formats.
struct RangePrecision {
    std::array<uint16_t, kRangeCount> DcPrecision{}, AcPrecision{}, FrPrecision{};
    std::array<QString, kRangeCount> DcFormat, AcFormat, FrFormat;
};

// A count as read: more than 10, or negative, gives 10.
uint16_t PrecisionCount(int value);
// "0." followed by count zeros.
QString PrecisionFormat(uint16_t count);
RangePrecision MakeRangePrecision(const DeviceSettings& device);

}  // namespace z210::settings
