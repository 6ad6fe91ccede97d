// Reading Z210_Metr.ini: every key with its fallback. A value outside the range its control can
// show counts as one that does not parse and gives the fallback too.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

#include "ini_file.h"

namespace z210::settings {

struct AppSettings {
    bool autoSave = false;
    int windowTop = -1;
    int windowLeft = -1;
    int calibrationSource = 1;  // reserved: kept, without effect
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
    QString computationMethod = QStringLiteral("sum");
    QString amplitudeType = QStringLiteral("rms");
    double maxAcquisitionTime = 0.75;  // s
    bool adcEnabled = false;
    double adcFrequencyKhz = 500;
    int inputConnection = 1;  // 0 common ground, 1 differential
    int averaging = 0;        // index 0..127
    bool allChannels = true;
    std::array<bool, 32> channelEnabled{};
    int groupRange = 0;  // 0..5, -1 when the channels differ
    std::array<int, 32> channelRange{};
    int groupParameterType = 2;  // 0..2, -1 when the channels differ
    std::array<int, 32> channelParameterType{};
    bool dacEnabled = false;
    double dacFrequencyKhz = 1000;
    std::array<DacChannelSettings, 2> dac{};
};

// Decimal places per range and kind, at most 10, with their display formats.
struct RangePrecision {
    std::array<uint16_t, 6> DcPrecision{}, AcPrecision{}, FrPrecision{};
    std::array<QString, 6> DcFormat, AcFormat, FrFormat;
};

AppSettings ReadAppSettings(const IniFile& file);
QString ReadSerial(const IniFile& file);
DeviceSettings ReadDeviceSettings(const IniFile& file);
RangePrecision ReadRangePrecision(const IniFile& file);

// A count as read: more than 10, or negative, gives 10.
uint16_t PrecisionCount(int value);
// "0." followed by count zeros.
QString PrecisionFormat(uint16_t count);

}  // namespace z210::settings
