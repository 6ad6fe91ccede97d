#include "default_settings.h"

#include "dialogs.h"
#include "settings_keys.h"

namespace z210::settings {

namespace {

constexpr int kAdcChannels = 32;
constexpr int kDacChannels = 2;
constexpr int kRanges = 6;

bool Fail(const QString& text) {
    ShowDialog({QStringLiteral("ОШИБКА CreateDefaultIniFile()!"), text, DialogKind::Information, kButtonOk, {}});
    return false;
}

}  // namespace

bool WriteDefaultAppSettings(IniFile* file) {
    if (!file) return false;
    const QString app = AppSection();
    bool ok = file->WriteBool(app, AutoSaveKey(), false);
    ok = ok && file->WriteInteger(app, WindowTopKey(), -1);
    ok = ok && file->WriteInteger(app, WindowLeftKey(), -1);
    ok = ok && file->WriteInteger(app, CalibrationSourceKey(), 0);
    ok = ok && file->WriteString(DiscoverySection(), SerialKey(), QString());
    return ok && file->Flush();
}

bool WriteDefaultDeviceSettings(IniFile* file) {
    if (!file) return false;
    const QString device = DeviceSection();
    bool ok = file->WriteString(device, ComputationMethodKey(), QStringLiteral("fft"));
    ok = ok && file->WriteString(device, AmplitudeTypeKey(), QStringLiteral("rms"));
    ok = ok && file->WriteFloat(device, MaxAcquisitionTimeKey(), 1);
    ok = ok && file->WriteBool(device, AdcEnabledKey(), true);
    ok = ok && file->WriteFloat(device, AdcFrequencyKey(), 500);
    ok = ok && file->WriteInteger(device, InputConnectionKey(), 1);
    ok = ok && file->WriteInteger(device, AveragingKey(), 0);
    ok = ok && file->WriteBool(device, AllChannelsKey(), true);
    for (int n = 1; ok && n <= kAdcChannels; ++n) ok = file->WriteBool(device, AdcChannelKey(n), n <= 16);
    ok = ok && file->WriteInteger(device, GroupRangeKey(), 0);
    for (int n = 1; ok && n <= kAdcChannels; ++n) ok = file->WriteInteger(device, ChannelRangeKey(n), 0);
    ok = ok && file->WriteInteger(device, GroupParameterTypeKey(), 2);
    for (int n = 1; ok && n <= kAdcChannels; ++n) ok = file->WriteInteger(device, ChannelParameterTypeKey(n), 2);
    for (int r = 0; ok && r < kRanges; ++r) {
        ok = file->WriteInteger(device, PrecisionKey(r, PrecisionKind::Dc), 2) &&
             file->WriteInteger(device, PrecisionKey(r, PrecisionKind::Ac), 2) &&
             file->WriteInteger(device, PrecisionKey(r, PrecisionKind::Fr), 5);
    }
    ok = ok && file->WriteBool(device, DacEnabledKey(), false);
    ok = ok && file->WriteFloat(device, DacFrequencyKey(), 1000);
    for (int n = 1; ok && n <= kDacChannels; ++n) {
        ok = file->WriteBool(device, DacChannelKey(n), false) && file->WriteInteger(device, DacSignalTypeKey(n), 0) &&
             file->WriteFloat(device, DacConstantAmplitudeKey(n), 1) &&
             file->WriteFloat(device, DacSineAmplitudeKey(n), 1) &&
             file->WriteFloat(device, DacSineFrequencyKey(n), 1) && file->WriteFloat(device, DacSineOffsetKey(n), 0);
    }
    return ok && file->Flush();
}

bool CreateDefaultIniFile(std::unique_ptr<IniFile>& settingsFile, const QString& fileName) {
    settingsFile.reset();
    if (fileName.isEmpty()) return Fail(QStringLiteral("Неправильное название файла штатных настроек!"));
    settingsFile = IniFile::Create(fileName);
    if (!settingsFile)
        return Fail(QStringLiteral("Не могу создать файл штатных настроек '") + fileName + QStringLiteral("'!"));
    if (!WriteDefaultAppSettings(settingsFile.get()))
        return Fail(QStringLiteral("Не могу создать файл обычных настроек для приложения!"));
    if (!WriteDefaultDeviceSettings(settingsFile.get()))
        return Fail(QStringLiteral("Не могу создать файл обычных настроек для модуля!"));
    return true;
}

}  // namespace z210::settings
