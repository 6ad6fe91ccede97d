/*
 * Holds one row per setting of Z210_Metr.ini: its section, key prefix and suffix, indexing and
 * type. A row also holds the fallback used when reading fails, the value a fresh default file
 * gets, its save rule, its check and the SettingsValues field it fills. Readers and writers take
 * keys only from here. ForEachKey expands each row into one key per ADC channel, DAC channel or
 * range and fixes their order, and KeyName builds each key's text. For some rows fallback and
 * default differ: a missing computation method reads as "sum", while a default file holds "fft".
 */
#include "settings_table.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "z210_ranges.h"

namespace z210::settings {

namespace {

using V = SettingsValues;

// kNoValue fills defaultValue only on the ADC channel row, whose defaults come from FirstHalfOn
// instead. With index < kAdcChannelCount / 2, index 0 (channel 1) is on and the upper half is off.
constexpr Value kNoValue = 0;
// Channels 1..16 are switched on in the default file.
Value FirstHalfOn(int index) { return index < kAdcChannelCount / 2; }

// The field lambdas subscript arrays with size_t. The indices ForEachKey passes start at 0, so the
// conversion keeps their value.
size_t At(int index) { return static_cast<size_t>(index); }

// The "M" and the final "c" of the acquisition-time key are Latin letters inside Cyrillic text.
constexpr const char* kMaxAcquisitionTimeName = "АЦП. " "M" "аксимальное время сбора данных, " "c";

// clang-format off
const std::array<SettingRow, 31> kTable{{
    {.id = SettingId::AutoSave, .section = Section::App, .prefix = "Сохранение настроек", .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Bool, .fallback = false, .defaultValue = false, .saved = Saved::Yes,
     .check = Check::Any, .field = [](V& v, int) -> FieldRef { return &v.app.autoSave; }},
    {.id = SettingId::WindowTop, .section = Section::App, .prefix = "Top    основной панели", .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Integer, .fallback = -1, .defaultValue = -1, .saved = Saved::Yes,
     .check = Check::Any, .field = [](V& v, int) -> FieldRef { return &v.app.windowTop; }},
    {.id = SettingId::WindowLeft, .section = Section::App, .prefix = "Left   основной панели", .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Integer, .fallback = -1, .defaultValue = -1, .saved = Saved::Yes,
     .check = Check::Any, .field = [](V& v, int) -> FieldRef { return &v.app.windowLeft; }},
    {.id = SettingId::CalibrationSource, .section = Section::App,
     .prefix = "Источник загрузки корректировочных коэфф.", .suffix = "", .indexing = Indexing::None,
     .type = KeyType::Integer, .fallback = 1, .defaultValue = 0, .saved = Saved::No, .check = Check::Any,
     .field = [](V& v, int) -> FieldRef { return &v.app.calibrationSource; }},
    {.id = SettingId::Serial, .section = Section::Discovery, .prefix = "Серийный номер модуля", .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Text, .fallback = "", .defaultValue = "",
     .saved = Saved::WhileEnabled, .check = Check::Any, .field = [](V& v, int) -> FieldRef { return &v.app.serial; }},
    {.id = SettingId::ComputationMethod, .section = Section::Device,
     .prefix = "АЦП. Метод расчёта измеряемых величин", .suffix = "", .indexing = Indexing::None,
     .type = KeyType::Text, .fallback = "sum", .defaultValue = "fft", .saved = Saved::No, .check = Check::Any,
     .field = [](V& v, int) -> FieldRef { return &v.device.computationMethodText; }},
    {.id = SettingId::AmplitudeType, .section = Section::Device, .prefix = "АЦП. Тип амплитуды", .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Text, .fallback = "rms", .defaultValue = "rms", .saved = Saved::No,
     .check = Check::Any, .field = [](V& v, int) -> FieldRef { return &v.device.amplitudeTypeText; }},
    {.id = SettingId::MaxAcquisitionTime, .section = Section::Device, .prefix = kMaxAcquisitionTimeName, .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Float, .fallback = 0.75, .defaultValue = 1.0, .saved = Saved::No,
     .check = Check::Positive, .field = [](V& v, int) -> FieldRef { return &v.device.maxAcquisitionTime; }},
    {.id = SettingId::AdcEnabled, .section = Section::Device, .prefix = "АЦП. Управление вводом данных", .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Bool, .fallback = false, .defaultValue = true, .saved = Saved::Yes,
     .check = Check::Any, .field = [](V& v, int) -> FieldRef { return &v.device.adcEnabled; }},
    {.id = SettingId::AdcFrequency, .section = Section::Device, .prefix = "АЦП. Частота работы, кГц", .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Float, .fallback = 500.0, .defaultValue = 500.0,
     .saved = Saved::WhileEnabled, .check = Check::Positive,
     .field = [](V& v, int) -> FieldRef { return &v.device.adcFrequencyKhz; }},
    {.id = SettingId::InputConnection, .section = Section::Device,
     .prefix = "АЦП. Управление режимом подключения каналов", .suffix = "", .indexing = Indexing::None,
     .type = KeyType::Integer, .fallback = 1, .defaultValue = 1, .saved = Saved::Yes, .check = Check::Range,
     .high = 1, .field = [](V& v, int) -> FieldRef { return &v.device.inputConnection; }},
    {.id = SettingId::Averaging, .section = Section::Device,
     .prefix = "АЦП. Значение аппаратного усреднения отсчётов", .suffix = "", .indexing = Indexing::None,
     .type = KeyType::Integer, .fallback = 0, .defaultValue = 0, .saved = Saved::Yes, .check = Check::Range,
     .high = 127, .field = [](V& v, int) -> FieldRef { return &v.device.averaging; }},
    {.id = SettingId::AllChannels, .section = Section::Device, .prefix = "АЦП. Групповое управление каналами",
     .suffix = "", .indexing = Indexing::None, .type = KeyType::Bool, .fallback = true, .defaultValue = true,
     .saved = Saved::Yes, .check = Check::Any, .field = [](V& v, int) -> FieldRef { return &v.device.allChannels; }},
    {.id = SettingId::AdcChannel, .section = Section::Device, .prefix = "АЦП. Управление каналом ", .suffix = "",
     .indexing = Indexing::AdcChannel, .type = KeyType::Bool, .fallback = true, .defaultValue = kNoValue,
     .saved = Saved::Yes, .check = Check::Any,
     .field = [](V& v, int i) -> FieldRef { return &v.device.channelEnabled[At(i)]; }, .defaultFor = FirstHalfOn},
    {.id = SettingId::GroupRange, .section = Section::Device,
     .prefix = "АЦП. Групповое управление входным диапазоном", .suffix = "", .indexing = Indexing::None,
     .type = KeyType::Integer, .fallback = 0, .defaultValue = 0, .saved = Saved::Yes, .check = Check::Range,
     .low = -1, .high = 5, .field = [](V& v, int) -> FieldRef { return &v.device.groupRange; }},
    {.id = SettingId::ChannelRange, .section = Section::Device,
     .prefix = "АЦП. Управление входным диапазоном канала ", .suffix = "", .indexing = Indexing::AdcChannel,
     .type = KeyType::Integer, .fallback = 0, .defaultValue = 0, .saved = Saved::Yes, .check = Check::Range,
     .high = 5, .field = [](V& v, int i) -> FieldRef { return &v.device.channelRange[At(i)]; }},
    {.id = SettingId::GroupParameterType, .section = Section::Device,
     .prefix = "АЦП. Групповое управление типом измеряемого параметра", .suffix = "", .indexing = Indexing::None,
     .type = KeyType::Integer, .fallback = 2, .defaultValue = 2, .saved = Saved::Yes, .check = Check::Range,
     .low = -1, .high = 2, .field = [](V& v, int) -> FieldRef { return &v.device.groupParameterType; }},
    {.id = SettingId::ChannelParameterType, .section = Section::Device,
     .prefix = "АЦП. Управление типом измеряемого параметра для канала ", .suffix = "",
     .indexing = Indexing::AdcChannel, .type = KeyType::Integer, .fallback = 2, .defaultValue = 2,
     .saved = Saved::Yes, .check = Check::Range, .high = 2,
     .field = [](V& v, int i) -> FieldRef { return &v.device.channelParameterType[At(i)]; }},
    {.id = SettingId::DcPrecision, .section = Section::Device, .prefix = "АЦП. Диапазон ",
     .suffix = " В. DC precision", .indexing = Indexing::Range, .type = KeyType::Integer, .fallback = 2,
     .defaultValue = 2, .saved = Saved::No, .check = Check::Precision,
     .field = [](V& v, int i) -> FieldRef { return &v.device.dcPrecision[At(i)]; }},
    {.id = SettingId::AcPrecision, .section = Section::Device, .prefix = "АЦП. Диапазон ",
     .suffix = " В. AC precision", .indexing = Indexing::Range, .type = KeyType::Integer, .fallback = 2,
     .defaultValue = 2, .saved = Saved::No, .check = Check::Precision,
     .field = [](V& v, int i) -> FieldRef { return &v.device.acPrecision[At(i)]; }},
    {.id = SettingId::FrPrecision, .section = Section::Device, .prefix = "АЦП. Диапазон ",
     .suffix = " В. FR precision", .indexing = Indexing::Range, .type = KeyType::Integer, .fallback = 5,
     .defaultValue = 5, .saved = Saved::No, .check = Check::Precision,
     .field = [](V& v, int i) -> FieldRef { return &v.device.frPrecision[At(i)]; }},
    {.id = SettingId::DacEnabled, .section = Section::Device, .prefix = "ЦАП. Управление выводом данных",
     .suffix = "", .indexing = Indexing::None, .type = KeyType::Bool, .fallback = false, .defaultValue = false,
     .saved = Saved::Yes, .check = Check::Any, .field = [](V& v, int) -> FieldRef { return &v.device.dacEnabled; }},
    {.id = SettingId::DacFrequency, .section = Section::Device, .prefix = "ЦАП. Частота работы, кГц", .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Float, .fallback = 1000.0, .defaultValue = 1000.0,
     .saved = Saved::No, .check = Check::Positive,
     .field = [](V& v, int) -> FieldRef { return &v.device.dacFrequencyKhz; }},
    {.id = SettingId::DacChannel, .section = Section::Device, .prefix = "ЦАП. Управление каналом ", .suffix = "",
     .indexing = Indexing::DacChannel, .type = KeyType::Bool, .fallback = false, .defaultValue = false,
     .saved = Saved::WhileEnabled, .check = Check::Any,
     .field = [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].enabled; }},
    {.id = SettingId::DacSignalType, .section = Section::Device, .prefix = "ЦАП. Тип сигнала для канала ",
     .suffix = "", .indexing = Indexing::DacChannel, .type = KeyType::Integer, .fallback = 0, .defaultValue = 0,
     .saved = Saved::WhileEnabled, .check = Check::Range, .high = 1,
     .field = [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].signalType; }},
    {.id = SettingId::DacConstantAmplitude, .section = Section::Device,
     .prefix = "ЦАП. Амплитуда постоянного сигнала для канала ", .suffix = ", В", .indexing = Indexing::DacChannel,
     .type = KeyType::Float, .fallback = 1.0, .defaultValue = 1.0, .saved = Saved::WhileEnabled, .check = Check::Any,
     .field = [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].constantAmplitude; }},
    {.id = SettingId::DacSineAmplitude, .section = Section::Device,
     .prefix = "ЦАП. Амплитуда синусоидального сигнала для канала ", .suffix = ", В",
     .indexing = Indexing::DacChannel, .type = KeyType::Float, .fallback = 1.0, .defaultValue = 1.0,
     .saved = Saved::WhileEnabled, .check = Check::Any,
     .field = [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].sineAmplitude; }},
    {.id = SettingId::DacSineFrequency, .section = Section::Device,
     .prefix = "ЦАП. Частота синусоидального сигнала для канала ", .suffix = ", кГц",
     .indexing = Indexing::DacChannel, .type = KeyType::Float, .fallback = 1.0, .defaultValue = 1.0,
     .saved = Saved::WhileEnabled, .check = Check::Positive,
     .field = [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].sineFrequencyKhz; }},
    {.id = SettingId::DacSineOffset, .section = Section::Device,
     .prefix = "ЦАП. Смещение синусоидального сигнала для канала ", .suffix = ", В", .indexing = Indexing::DacChannel,
     .type = KeyType::Float, .fallback = 0.0, .defaultValue = 0.0, .saved = Saved::WhileEnabled, .check = Check::Any,
     .field = [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].sineOffset; }},
    {.id = SettingId::LogEnabled, .section = Section::Log, .prefix = "Запись в файл", .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Bool, .fallback = false, .defaultValue = false, .saved = Saved::Yes,
     .check = Check::Any, .field = [](V& v, int) -> FieldRef { return &v.log.enabled; }},
    {.id = SettingId::LogFile, .section = Section::Log, .prefix = "Файл записи", .suffix = "",
     .indexing = Indexing::None, .type = KeyType::Text, .fallback = "", .defaultValue = "", .saved = Saved::Yes,
     .check = Check::Any, .field = [](V& v, int) -> FieldRef { return &v.log.file; }},
}};
// clang-format on

bool Interleaves(Indexing indexing) { return indexing == Indexing::DacChannel || indexing == Indexing::Range; }

}  // namespace

// These texts are matched against the file's section headers. A changed text would make every key
// of that section read as missing and take its fallback.
QString SectionName(Section section) {
    switch (section) {
        case Section::App: return QStringLiteral("Приложение. Общие");
        case Section::Discovery: return QStringLiteral("Приложение. Обнаружение");
        // Device leaves the switch so that the function ends in a return on every path. Any value
        // the switch does not match, not only Device, gives "Устройство Z210".
        case Section::Device: break;
        case Section::Log: return QStringLiteral("Запись измерений");
    }
    return QStringLiteral("Устройство Z210");
}

// Gives the number of keys a row expands into. Unindexed rows, and any value the switch does not
// match, give 1, so ForEachKey visits them once with index 0.
int IndexCount(Indexing indexing) {
    switch (indexing) {
        case Indexing::AdcChannel: return kAdcChannelCount;
        case Indexing::DacChannel: return kDacChannelCount;
        case Indexing::Range: return kRangeCount;
        case Indexing::None: break;
    }
    return 1;
}

// Returns the table in its written order, which is the order ForEachKey walks.
std::span<const SettingRow> SettingsTable() { return kTable; }

const SettingRow& Row(SettingId id) {
    // Every id passed in must have a row, since the found position is dereferenced directly; each
    // id has one row, so the first match is the only one.
    return *std::find_if(kTable.begin(), kTable.end(), [id](const SettingRow& row) { return row.id == id; });
}

// For example, 0.2 V gives "0.2", which is padded to " 0.2"; 10.0 V already has four characters
// and stays "10.0".
QString RangeKeyText(int range) {
    // "%4.1f" with "." whatever the locale: one decimal, padded with blanks to four characters.
    char text[16];
    // to_chars adds no terminating zero; the returned ptr marks where the text ends, and
    // fromLatin1 below uses that as the length.
    const auto end = std::to_chars(text, text + sizeof text, kRangeVolts.at(static_cast<size_t>(range)),
                                   std::chars_format::fixed, 1).ptr;
    // rightJustified pads on the left and never cuts, so a text of four or more characters is kept
    // whole.
    return QString::fromLatin1(text, end - text).rightJustified(4, QLatin1Char(' '));
}

// Builds the text under which a row's key stands in the file, for a 0-based index.
QString KeyName(const SettingRow& row, int index) {
    QString name = QString::fromUtf8(row.prefix);
    switch (row.indexing) {
        case Indexing::AdcChannel:
        // Channels are numbered from 1 in the file: AdcChannel index 0 gives "АЦП. Управление
        // каналом 1". DacConstantAmplitude index 1 gives "ЦАП. Амплитуда постоянного сигнала для
        // канала 2", followed by its suffix ", В".
        case Indexing::DacChannel: name += QString::number(index + 1); break;
        // Ranges appear by their volts, not their index: DcPrecision for a 5 V range is "АЦП.
        // Диапазон " + " 5.0" + " В. DC precision".
        case Indexing::Range: name += RangeKeyText(index); break;
        case Indexing::None: break;
    }
    // Unindexed rows give just prefix plus suffix. Every non-empty suffix in the table belongs to
    // an indexed row: the three precision rows and the DAC amplitude, frequency and offset rows.
    return name + QString::fromUtf8(row.suffix);
}

// Looks the row up by id, so every id passed here must have a row, as for Row.
QString KeyName(SettingId id, int index) { return KeyName(Row(id), index); }

// Visits every key in the order of the file. Rows run in table order, and an ADC-channel or
// unindexed row is visited on its own for all its indices. Consecutive rows indexed by DAC channel
// or by range form a group that is visited index by index. The three precision rows thus give DC,
// AC, FR of range 0, then DC, AC, FR of range 1, and so on. The six DAC channel rows give every
// key of DAC channel 1 before any key of channel 2.
void ForEachKey(const std::function<void(const SettingRow& row, int index)>& visit) {
    for (size_t first = 0; first < kTable.size();) {
        const Indexing indexing = kTable[first].indexing;
        size_t end = first + 1;
        // A group ends at the first row with another indexing. An unindexed row inserted among the
        // DAC channel rows would split their keys into two separate runs.
        if (Interleaves(indexing))
            while (end < kTable.size() && kTable[end].indexing == indexing) ++end;
        // IndexCount depends only on the group's indexing; for an unindexed row this loop runs
        // once, with index 0.
        for (int index = 0; index < IndexCount(indexing); ++index)
            for (size_t row = first; row < end; ++row) visit(kTable[row], index);
        // The next pass starts right after the group, so every row is visited in exactly one pass.
        first = end;
    }
}

}  // namespace z210::settings
