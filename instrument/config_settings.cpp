#include "settings_setup.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

#include "adc/rules/adc_divider.h"
#include "dac/core/voltage_text.h"
#include "decimal_text.h"
#include "ini_file.h"
#include "settings_reader.h"
#include "settings_table.h"

namespace z210::measure {

namespace {

constexpr double kFallbackRateKhz = 500.0;

DacChannelTexts PanelTexts(const settings::DacChannelSettings& dac) {
    DacChannelTexts texts;
    texts.enabled = dac.enabled;
    texts.signalType = dac.signalType;
    texts.constLevel = FormatDecimal(dac.constantAmplitude, 3);
    texts.amplitude = FormatDecimal(dac.sineAmplitude, 3);
    texts.frequency = FormatDecimal(dac.sineFrequencyKhz, 3);
    texts.offset = FormatDecimal(dac.sineOffset, 3);
    if (const std::optional<FrequencyCommit> commit = CommitFrequency(texts.frequency, texts.amplitude)) {
        texts.frequency = commit->frequency;
        texts.amplitude = commit->amplitude;
    }
    return texts;
}

// Whether the file holds any key of the settings table (a value line, even an empty one).
bool HoldsKnownKey(const IniFile& file) {
    // No value can hold a line break: the read gives it back only for a missing key.
    const QString missing = QStringLiteral("\n");
    bool found = false;
    settings::ForEachKey([&](const settings::SettingRow& row, int index) {
        if (!found) found = file.ReadString(settings::SectionName(row.section), settings::KeyName(row, index), missing) != missing;
    });
    return found;
}

}  // namespace

MeasureSetup SetupFromSettings(const settings::SettingsValues& values) {
    const settings::DeviceSettings& device = values.device;
    MeasureSetup setup;
    setup.connectionMode = device.inputConnection;
    const bool differential = device.inputConnection != 0;
    for (size_t k = 0; k < setup.checked.size(); ++k) {
        bool checked = device.channelEnabled[k];
        if (differential) checked = k < static_cast<size_t>(kDifferentialPanelCount) && (device.allChannels || checked);
        setup.checked[k] = checked;
        setup.ranges[k] = device.groupRange >= 0 ? device.groupRange : device.channelRange[k];
        setup.types[k] = device.groupParameterType >= 0 ? device.groupParameterType : device.channelParameterType[k];
    }
    setup.allChannels = GroupCheckOf(setup.checked, setup.connectionMode);
    setup.averaging = AveragingFactorOfIndex(device.averaging);
    const double requested = device.adcFrequencyKhz < 1 ? kFallbackRateKhz : device.adcFrequencyKhz;
    setup.adcRateKhz = FieldNumber(FormatDecimal(requested, 1)).value_or(kFallbackRateKhz);
    setup.method = device.computationMethod;
    setup.amplitudeType = device.amplitudeType;
    setup.acquisitionTime = device.maxAcquisitionTime;
    const settings::RangePrecision precision = settings::MakeRangePrecision(device);
    setup.precision = {precision.DcPrecision, precision.AcPrecision, precision.FrPrecision};
    setup.dacEnabled = device.dacEnabled;
    setup.dacRateKhz = device.dacFrequencyKhz;
    for (size_t c = 0; c < setup.dac.size(); ++c) setup.dac[c] = PanelTexts(device.dac[c]);
    setup.serial = values.app.serial.toStdString();
    return setup;
}

MeasureSetup DefaultSetup() { return SetupFromSettings(settings::DefaultSettingsValues()); }

std::variant<MeasureSetup, std::string> ReadSetupFile(const std::string& path) {
    const QString name = QFile::decodeName(path.c_str());
    const QFileInfo info(name);
    const std::string unreadable = "не могу прочитать файл '" + path + "'";
    if (!info.isFile() || !info.isReadable()) return unreadable;
    const std::unique_ptr<IniFile> file = IniFile::Create(name);
    if (!file) return unreadable;
    if (!HoldsKnownKey(*file)) {
        std::string sections;
        for (const settings::Section section : {settings::Section::App, settings::Section::Discovery, settings::Section::Device})
            sections += (sections.empty() ? "[" : ", [") + settings::SectionName(section).toStdString() + "]";
        return "в файле '" + path + "' нет настроек Z210_Metr.ini (разделов " + sections + ")";
    }
    settings::SettingsValues values;
    values.app = settings::ReadAppSettings(*file);
    values.device = settings::ReadDeviceSettings(*file);
    return SetupFromSettings(values);
}

}  // namespace z210::measure
