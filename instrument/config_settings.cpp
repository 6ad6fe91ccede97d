/*
 * Builds the instrument set-up from settings values as the window shows them after a load, and
 * reads a settings file into that set-up. ReadConfigFile refuses a file it cannot open or that
 * holds no key of the settings table. Otherwise it reads the app and device sections and passes
 * them to FromSettings; DefaultConfig sends the default values down the same path. Numbers pass
 * through decimal text at the fields' precision, so the set-up holds what the window would hold
 * rather than the file's raw values.
 */
#include "instrument/config_settings.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

#include "adc/rules/adc_divider.h"
#include "dac/core/voltage_text.h"
#include "decimal_text.h"
#include "ini_file.h"
#include "settings_reader.h"
#include "settings_table.h"

namespace z210 {

namespace {

// The ADC rate used when the file's rate is below 1 kHz.
constexpr double kFallbackRateKhz = 500.0;

// A generator panel's values as the window shows them after a load: to 0.001, the sine's
// amplitude and frequency held as Enter in the frequency field holds them.
DacChannelValues PanelValues(const settings::DacChannelSettings& dac) {
    std::string amplitude = FormatDecimal(dac.sineAmplitude, 3);
    std::string frequency = FormatDecimal(dac.sineFrequencyKhz, 3);
    if (const std::optional<FrequencyCommit> commit = CommitFrequency(frequency, amplitude)) {
        // When CommitFrequency accepts the pair, its texts replace both; when it refuses, the
        // formatted texts stand.
        frequency = commit->frequency;
        amplitude = commit->amplitude;
    }
    // A text that does not read as a number becomes 0.
    const auto number = [](const std::string& text) { return FieldNumber(text).value_or(0.0); };
    return {dac.enabled, dac.signalType, number(FormatDecimal(dac.constantAmplitude, 3)), number(amplitude),
            number(frequency), number(FormatDecimal(dac.sineOffset, 3))};
}

// Whether the file holds any key of the settings table (a value line, even an empty one).
bool HoldsKnownKey(const IniFile& file) {
    // No value can hold a line break: the read gives it back only for a missing key.
    const QString missing = QStringLiteral("\n");
    // After the first hit, the loop still visits every key but skips the reads.
    bool found = false;
    settings::ForEachKey([&](const settings::SettingRow& row, int index) {
        if (!found) found = file.ReadString(settings::SectionName(row.section), settings::KeyName(row, index), missing) != missing;
    });
    return found;
}

}  // namespace

InstrumentConfig FromSettings(const settings::SettingsValues& values) {
    const settings::DeviceSettings& device = values.device;
    InstrumentConfig config;
    config.connectionMode = device.inputConnection;
    for (size_t k = 0; k < config.checked.size(); ++k) {
        config.checked[k] = LoadedChannelChecked(device.inputConnection, device.allChannels, device.channelEnabled[k], k);
        // A group value of 0 or more overrides each channel's own; a negative one leaves the
        // per-channel values.
        config.ranges[k] = device.groupRange >= 0 ? device.groupRange : device.channelRange[k];
        config.types[k] = device.groupParameterType >= 0 ? device.groupParameterType : device.channelParameterType[k];
    }
    // Computed after the loop, because it reads every channel's checked flag.
    config.allChannels = GroupCheckOf(config.checked, config.connectionMode);
    config.averaging = AveragingFactorOfIndex(device.averaging);
    // For example, 0.5 kHz becomes 500, while 1 kHz and above is kept.
    const double requested = device.adcFrequencyKhz < 1 ? kFallbackRateKhz : device.adcFrequencyKhz;
    // The rate is what its one-decimal text reads back as, so 123.456 is held as the field would
    // show it.
    config.adcRateKhz = FieldNumber(FormatDecimal(requested, 1)).value_or(kFallbackRateKhz);
    config.method = device.computationMethod;
    config.amplitudeType = device.amplitudeType;
    config.acquisitionTime = device.maxAcquisitionTime;
    const settings::RangePrecision precision = settings::MakeRangePrecision(device);
    config.precision = {precision.DcPrecision, precision.AcPrecision, precision.FrPrecision};
    config.dacEnabled = device.dacEnabled;
    config.dacRateKhz = device.dacFrequencyKhz;
    for (size_t c = 0; c < config.dac.size(); ++c) config.dac[c] = PanelValues(device.dac[c]);
    config.serial = values.app.serial.toStdString();
    return config;
}

InstrumentConfig DefaultConfig() { return FromSettings(settings::DefaultSettingsValues()); }

std::variant<InstrumentConfig, std::string> ReadConfigFile(const std::string& path) {
    const QString name = QFile::decodeName(path.c_str());
    const QFileInfo info(name);
    // The same refusal covers a missing path, a non-file, an unreadable file and a failed
    // IniFile::Create.
    const std::string unreadable = "не могу прочитать файл '" + path + "'";
    if (!info.isFile() || !info.isReadable()) return unreadable;
    const std::unique_ptr<IniFile> file = IniFile::Create(name);
    if (!file) return unreadable;
    if (!HoldsKnownKey(*file)) {
        std::string sections;
        // This builds "[a], [b], [c]" from the three section names, in this order.
        for (const settings::Section section : {settings::Section::App, settings::Section::Discovery, settings::Section::Device})
            sections += (sections.empty() ? "[" : ", [") + settings::SectionName(section).toStdString() + "]";
        return "в файле '" + path + "' нет настроек Z210_Metr.ini (разделов " + sections + ")";
    }
    // FromSettings reads only the app and device parts, so only those sections are read.
    settings::SettingsValues values;
    values.app = settings::ReadAppSettings(*file);
    values.device = settings::ReadDeviceSettings(*file);
    return FromSettings(values);
}

}  // namespace z210
