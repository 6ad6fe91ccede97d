/*
 * Reads the settings file through the settings table. ReadSections takes one snapshot of the file,
 * and ForEachKey visits each key of the chosen sections. ReadKey stores the parsed value, or the
 * row's fallback, through the row's field pointer, and then the device's method and amplitude
 * texts are turned into enum values. DefaultSettingsValues fills the same fields from the
 * default-file values instead. MakeRangePrecision turns the per-range counts into clamped counts
 * and number formats.
 */
#include "settings_reader.h"

#include <algorithm>
#include <initializer_list>

namespace z210::settings {

namespace {

constexpr uint16_t kMaxPrecision = 10;

// Each row's fallback must hold the type its KeyType reads.
template <class T>
T FallbackOf(const SettingRow& row) {
    return std::get<T>(row.fallback);
}

void ReadKey(const IniSnapshot& snapshot, const SettingRow& row, int index, SettingsValues& values) {
    const QString section = SectionName(row.section), key = KeyName(row, index);
    // field points into values at the given 0-based index, so the write below lands in the right
    // channel or range slot.
    const FieldRef field = row.field(values, index);
    switch (row.type) {
        case KeyType::Bool: *std::get<bool*>(field) = snapshot.ReadBool(section, key, FallbackOf<bool>(row)); break;
        case KeyType::Text:
            *std::get<QString*>(field) =
                snapshot.ReadString(section, key, QString::fromUtf8(FallbackOf<const char*>(row)));
            break;
        case KeyType::Integer: {
            const int fallback = FallbackOf<int>(row);
            int value = snapshot.ReadInteger(section, key, fallback);
            // With Check::Range, a value outside low..high is treated like one that does not
            // parse. For example, a group range of 7, above its high of 5, becomes the fallback 0.
            if (row.check == Check::Range && (value < row.low || value > row.high)) value = fallback;
            // Precision values are clamped rather than replaced: 12 or -3 become 10, and 4 stays
            // 4.
            if (row.check == Check::Precision) value = PrecisionCount(value);
            *std::get<int*>(field) = value;
            break;
        }
        case KeyType::Float: {
            const double fallback = FallbackOf<double>(row);
            const double value = snapshot.ReadFloat(section, key, fallback);
            *std::get<double*>(field) = row.check == Check::Positive && !(value > 0) ? fallback : value;
            break;
        }
    }
}

// Sets the field of the key to its default-file value.
void SetDefault(const SettingRow& row, int index, SettingsValues& values) {
    // Rows with per-index defaults (the ADC channel switches) take them from defaultFor; every
    // other row uses defaultValue for each index.
    const Value value = row.defaultFor ? row.defaultFor(index) : row.defaultValue;
    const FieldRef field = row.field(values, index);
    switch (row.type) {
        case KeyType::Bool: *std::get<bool*>(field) = std::get<bool>(value); break;
        case KeyType::Integer: *std::get<int*>(field) = std::get<int>(value); break;
        case KeyType::Float: *std::get<double*>(field) = std::get<double>(value); break;
        case KeyType::Text: *std::get<QString*>(field) = QString::fromUtf8(std::get<const char*>(value)); break;
    }
}

void SelectMethodAndAmplitude(DeviceSettings& device) {
    // This must run after the device texts are read, since the enums come only from them. Any
    // unknown text gives Sum and Amplitude.
    device.computationMethod = ComputationMethodFromText(device.computationMethodText.toStdString());
    device.amplitudeType = AmplitudeTypeFromText(device.amplitudeTypeText.toStdString());
}

// The keys of the sections from one reading of the file.
void ReadSections(const IniFile& file, std::initializer_list<Section> sections, SettingsValues& values) {
    const auto reads = [&](Section s) { return std::find(sections.begin(), sections.end(), s) != sections.end(); };
    // One snapshot serves every key, so the file is read once and all values come from the same
    // state of it.
    const IniSnapshot snapshot = file.Snapshot();
    ForEachKey([&](const SettingRow& row, int index) {
        if (reads(row.section)) ReadKey(snapshot, row, index, values);
    });
    // This runs only when the device section was read; otherwise the enums keep the values they
    // already held.
    if (reads(Section::Device)) SelectMethodAndAmplitude(values.device);
}

}  // namespace

void ReadSection(const IniFile& file, Section section, SettingsValues& values) {
    ReadSections(file, {section}, values);
}

SettingsValues ReadSettings(const IniFile& file) {
    SettingsValues values;
    // Of the readers that return values, only this one reads the Log section.
    ReadSections(file, {Section::App, Section::Discovery, Section::Device, Section::Log}, values);
    return values;
}

AppSettings ReadAppSettings(const IniFile& file) {
    SettingsValues values;
    ReadSections(file, {Section::App, Section::Discovery}, values);
    return values.app;
}

DeviceSettings ReadDeviceSettings(const IniFile& file) {
    SettingsValues values;
    ReadSection(file, Section::Device, values);
    return values.device;
}

// The whole device section is read, and then only its precision counts are used.
RangePrecision ReadRangePrecision(const IniFile& file) { return MakeRangePrecision(ReadDeviceSettings(file)); }

SettingsValues DefaultSettingsValues() {
    SettingsValues values;
    ForEachKey([&values](const SettingRow& row, int index) { SetDefault(row, index, values); });
    // The default file holds "fft" and "rms", so the defaults select Fft and Rms.
    SelectMethodAndAmplitude(values.device);
    return values;
}

uint16_t PrecisionCount(int value) {
    // A count out of range in either direction becomes kMaxPrecision: -1 gives 10, 11 gives 10,
    // and 3 stays 3.
    return value < 0 || value > kMaxPrecision ? kMaxPrecision : static_cast<uint16_t>(value);
}

// Adds one zero per decimal after "0.": 3 gives "0.000", and 0 gives "0.".
QString PrecisionFormat(uint16_t count) { return QStringLiteral("0.") + QString(count, QLatin1Char('0')); }

RangePrecision MakeRangePrecision(const DeviceSettings& device) {
    RangePrecision precision;
    for (size_t r = 0; r < kRangeCount; ++r) {
        precision.DcPrecision[r] = PrecisionCount(device.dcPrecision[r]);
        precision.AcPrecision[r] = PrecisionCount(device.acPrecision[r]);
        precision.FrPrecision[r] = PrecisionCount(device.frPrecision[r]);
        precision.DcFormat[r] = PrecisionFormat(precision.DcPrecision[r]);
        precision.AcFormat[r] = PrecisionFormat(precision.AcPrecision[r]);
        precision.FrFormat[r] = PrecisionFormat(precision.FrPrecision[r]);
    }
    return precision;
}

}  // namespace z210::settings
