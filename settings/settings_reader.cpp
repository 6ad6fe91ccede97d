#include "settings_reader.h"

#include <cmath>

#include "settings_keys.h"

namespace z210::settings {

namespace {

constexpr uint16_t kMaxPrecision = 10;

int IntegerIn(const IniFile& file, const QString& key, int low, int high, int fallback) {
    const int value = file.ReadInteger(DeviceSection(), key, fallback);
    return value >= low && value <= high ? value : fallback;
}

double Positive(const IniFile& file, const QString& key, double fallback) {
    const double value = file.ReadFloat(DeviceSection(), key, fallback);
    return value > 0 ? value : fallback;
}

DacChannelSettings ReadDacChannel(const IniFile& file, int channel) {
    const QString device = DeviceSection();
    DacChannelSettings dac;
    dac.enabled = file.ReadBool(device, DacChannelKey(channel), false);
    dac.signalType = IntegerIn(file, DacSignalTypeKey(channel), 0, 1, 0);
    dac.constantAmplitude = file.ReadFloat(device, DacConstantAmplitudeKey(channel), 1);
    dac.sineAmplitude = file.ReadFloat(device, DacSineAmplitudeKey(channel), 1);
    dac.sineFrequencyKhz = Positive(file, DacSineFrequencyKey(channel), 1);
    dac.sineOffset = file.ReadFloat(device, DacSineOffsetKey(channel), 0);
    return dac;
}

}  // namespace

AppSettings ReadAppSettings(const IniFile& file) {
    const QString app = AppSection();
    AppSettings settings;
    settings.autoSave = file.ReadBool(app, AutoSaveKey(), false);
    settings.windowTop = file.ReadInteger(app, WindowTopKey(), -1);
    settings.windowLeft = file.ReadInteger(app, WindowLeftKey(), -1);
    settings.calibrationSource = file.ReadInteger(app, CalibrationSourceKey(), 1);
    return settings;
}

QString ReadSerial(const IniFile& file) { return file.ReadString(DiscoverySection(), SerialKey(), QString()); }

DeviceSettings ReadDeviceSettings(const IniFile& file) {
    const QString device = DeviceSection();
    DeviceSettings settings;
    settings.computationMethod = file.ReadString(device, ComputationMethodKey(), QStringLiteral("sum"));
    settings.amplitudeType = file.ReadString(device, AmplitudeTypeKey(), QStringLiteral("rms"));
    settings.maxAcquisitionTime = Positive(file, MaxAcquisitionTimeKey(), 0.75);
    settings.adcEnabled = file.ReadBool(device, AdcEnabledKey(), false);
    settings.adcFrequencyKhz = Positive(file, AdcFrequencyKey(), 500);
    settings.inputConnection = IntegerIn(file, InputConnectionKey(), 0, 1, 1);
    settings.averaging = IntegerIn(file, AveragingKey(), 0, 127, 0);
    settings.allChannels = file.ReadBool(device, AllChannelsKey(), true);
    settings.groupRange = IntegerIn(file, GroupRangeKey(), -1, 5, 0);
    settings.groupParameterType = IntegerIn(file, GroupParameterTypeKey(), -1, 2, 2);
    for (int n = 1; n <= 32; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        settings.channelEnabled[i] = file.ReadBool(device, AdcChannelKey(n), true);
        settings.channelRange[i] = IntegerIn(file, ChannelRangeKey(n), 0, 5, 0);
        settings.channelParameterType[i] = IntegerIn(file, ChannelParameterTypeKey(n), 0, 2, 2);
    }
    settings.dacEnabled = file.ReadBool(device, DacEnabledKey(), false);
    settings.dacFrequencyKhz = Positive(file, DacFrequencyKey(), 1000);
    for (int n = 1; n <= 2; ++n) settings.dac[static_cast<size_t>(n - 1)] = ReadDacChannel(file, n);
    return settings;
}

uint16_t PrecisionCount(int value) {
    return value < 0 || value > kMaxPrecision ? kMaxPrecision : static_cast<uint16_t>(value);
}

QString PrecisionFormat(uint16_t count) { return QStringLiteral("0.") + QString(count, QLatin1Char('0')); }

RangePrecision ReadRangePrecision(const IniFile& file) {
    const QString device = DeviceSection();
    RangePrecision precision;
    for (int r = 0; r < 6; ++r) {
        const size_t i = static_cast<size_t>(r);
        precision.DcPrecision[i] = PrecisionCount(file.ReadInteger(device, PrecisionKey(r, PrecisionKind::Dc), 2));
        precision.AcPrecision[i] = PrecisionCount(file.ReadInteger(device, PrecisionKey(r, PrecisionKind::Ac), 2));
        precision.FrPrecision[i] = PrecisionCount(file.ReadInteger(device, PrecisionKey(r, PrecisionKind::Fr), 5));
        precision.DcFormat[i] = PrecisionFormat(precision.DcPrecision[i]);
        precision.AcFormat[i] = PrecisionFormat(precision.AcPrecision[i]);
        precision.FrFormat[i] = PrecisionFormat(precision.FrPrecision[i]);
    }
    return precision;
}

}  // namespace z210::settings
