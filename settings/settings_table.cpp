#include "settings_table.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "z210_ranges.h"

namespace z210::settings {

namespace {

using V = SettingsValues;

constexpr Value kNoValue = 0;
// Channels 1..16 are switched on in the default file.
Value FirstHalfOn(int index) { return index < kAdcChannelCount / 2; }

size_t At(int index) { return static_cast<size_t>(index); }

// The "M" and the final "c" of the acquisition-time key are Latin letters inside Cyrillic text.
constexpr const char* kMaxAcquisitionTimeName = "АЦП. " "M" "аксимальное время сбора данных, " "c";

// clang-format off
const std::array<SettingRow, 29> kTable{{
    {SettingId::AutoSave, Section::App, "Сохранение настроек", "", Indexing::None, KeyType::Bool, false, false,
     Saved::Yes, Check::Any, 0, 0, [](V& v, int) -> FieldRef { return &v.app.autoSave; }, nullptr},
    {SettingId::WindowTop, Section::App, "Top    основной панели", "", Indexing::None, KeyType::Integer, -1, -1,
     Saved::Yes, Check::Any, 0, 0, [](V& v, int) -> FieldRef { return &v.app.windowTop; }, nullptr},
    {SettingId::WindowLeft, Section::App, "Left   основной панели", "", Indexing::None, KeyType::Integer, -1, -1,
     Saved::Yes, Check::Any, 0, 0, [](V& v, int) -> FieldRef { return &v.app.windowLeft; }, nullptr},
    {SettingId::CalibrationSource, Section::App, "Источник загрузки корректировочных коэфф.", "", Indexing::None,
     KeyType::Integer, 1, 0, Saved::No, Check::Any, 0, 0,
     [](V& v, int) -> FieldRef { return &v.app.calibrationSource; }, nullptr},
    {SettingId::Serial, Section::Discovery, "Серийный номер модуля", "", Indexing::None, KeyType::Text, "", "",
     Saved::WhileEnabled, Check::Any, 0, 0, [](V& v, int) -> FieldRef { return &v.app.serial; }, nullptr},

    {SettingId::ComputationMethod, Section::Device, "АЦП. Метод расчёта измеряемых величин", "", Indexing::None,
     KeyType::Text, "sum", "fft", Saved::No, Check::Any, 0, 0,
     [](V& v, int) -> FieldRef { return &v.device.computationMethodText; }, nullptr},
    {SettingId::AmplitudeType, Section::Device, "АЦП. Тип амплитуды", "", Indexing::None, KeyType::Text, "rms", "rms",
     Saved::No, Check::Any, 0, 0, [](V& v, int) -> FieldRef { return &v.device.amplitudeTypeText; }, nullptr},
    {SettingId::MaxAcquisitionTime, Section::Device, kMaxAcquisitionTimeName, "", Indexing::None, KeyType::Float,
     0.75, 1.0, Saved::No, Check::Positive, 0, 0,
     [](V& v, int) -> FieldRef { return &v.device.maxAcquisitionTime; }, nullptr},
    {SettingId::AdcEnabled, Section::Device, "АЦП. Управление вводом данных", "", Indexing::None, KeyType::Bool,
     false, true, Saved::Yes, Check::Any, 0, 0, [](V& v, int) -> FieldRef { return &v.device.adcEnabled; }, nullptr},
    {SettingId::AdcFrequency, Section::Device, "АЦП. Частота работы, кГц", "", Indexing::None, KeyType::Float,
     500.0, 500.0, Saved::WhileEnabled, Check::Positive, 0, 0,
     [](V& v, int) -> FieldRef { return &v.device.adcFrequencyKhz; }, nullptr},
    {SettingId::InputConnection, Section::Device, "АЦП. Управление режимом подключения каналов", "", Indexing::None,
     KeyType::Integer, 1, 1, Saved::Yes, Check::Range, 0, 1,
     [](V& v, int) -> FieldRef { return &v.device.inputConnection; }, nullptr},
    {SettingId::Averaging, Section::Device, "АЦП. Значение аппаратного усреднения отсчётов", "", Indexing::None,
     KeyType::Integer, 0, 0, Saved::Yes, Check::Range, 0, 127,
     [](V& v, int) -> FieldRef { return &v.device.averaging; }, nullptr},
    {SettingId::AllChannels, Section::Device, "АЦП. Групповое управление каналами", "", Indexing::None, KeyType::Bool,
     true, true, Saved::Yes, Check::Any, 0, 0, [](V& v, int) -> FieldRef { return &v.device.allChannels; }, nullptr},
    {SettingId::AdcChannel, Section::Device, "АЦП. Управление каналом ", "", Indexing::AdcChannel, KeyType::Bool, true,
     kNoValue, Saved::Yes, Check::Any, 0, 0,
     [](V& v, int i) -> FieldRef { return &v.device.channelEnabled[At(i)]; }, FirstHalfOn},
    {SettingId::GroupRange, Section::Device, "АЦП. Групповое управление входным диапазоном", "", Indexing::None,
     KeyType::Integer, 0, 0, Saved::Yes, Check::Range, -1, 5,
     [](V& v, int) -> FieldRef { return &v.device.groupRange; }, nullptr},
    {SettingId::ChannelRange, Section::Device, "АЦП. Управление входным диапазоном канала ", "", Indexing::AdcChannel,
     KeyType::Integer, 0, 0, Saved::Yes, Check::Range, 0, 5,
     [](V& v, int i) -> FieldRef { return &v.device.channelRange[At(i)]; }, nullptr},
    {SettingId::GroupParameterType, Section::Device, "АЦП. Групповое управление типом измеряемого параметра", "",
     Indexing::None, KeyType::Integer, 2, 2, Saved::Yes, Check::Range, -1, 2,
     [](V& v, int) -> FieldRef { return &v.device.groupParameterType; }, nullptr},
    {SettingId::ChannelParameterType, Section::Device, "АЦП. Управление типом измеряемого параметра для канала ", "",
     Indexing::AdcChannel, KeyType::Integer, 2, 2, Saved::Yes, Check::Range, 0, 2,
     [](V& v, int i) -> FieldRef { return &v.device.channelParameterType[At(i)]; }, nullptr},
    {SettingId::DcPrecision, Section::Device, "АЦП. Диапазон ", " В. DC precision", Indexing::Range, KeyType::Integer,
     2, 2, Saved::No, Check::Precision, 0, 0,
     [](V& v, int i) -> FieldRef { return &v.device.dcPrecision[At(i)]; }, nullptr},
    {SettingId::AcPrecision, Section::Device, "АЦП. Диапазон ", " В. AC precision", Indexing::Range, KeyType::Integer,
     2, 2, Saved::No, Check::Precision, 0, 0,
     [](V& v, int i) -> FieldRef { return &v.device.acPrecision[At(i)]; }, nullptr},
    {SettingId::FrPrecision, Section::Device, "АЦП. Диапазон ", " В. FR precision", Indexing::Range, KeyType::Integer,
     5, 5, Saved::No, Check::Precision, 0, 0,
     [](V& v, int i) -> FieldRef { return &v.device.frPrecision[At(i)]; }, nullptr},

    {SettingId::DacEnabled, Section::Device, "ЦАП. Управление выводом данных", "", Indexing::None, KeyType::Bool,
     false, false, Saved::Yes, Check::Any, 0, 0, [](V& v, int) -> FieldRef { return &v.device.dacEnabled; }, nullptr},
    {SettingId::DacFrequency, Section::Device, "ЦАП. Частота работы, кГц", "", Indexing::None, KeyType::Float, 1000.0,
     1000.0, Saved::No, Check::Positive, 0, 0,
     [](V& v, int) -> FieldRef { return &v.device.dacFrequencyKhz; }, nullptr},
    {SettingId::DacChannel, Section::Device, "ЦАП. Управление каналом ", "", Indexing::DacChannel, KeyType::Bool, false,
     false, Saved::WhileEnabled, Check::Any, 0, 0,
     [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].enabled; }, nullptr},
    {SettingId::DacSignalType, Section::Device, "ЦАП. Тип сигнала для канала ", "", Indexing::DacChannel,
     KeyType::Integer, 0, 0, Saved::WhileEnabled, Check::Range, 0, 1,
     [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].signalType; }, nullptr},
    {SettingId::DacConstantAmplitude, Section::Device, "ЦАП. Амплитуда постоянного сигнала для канала ", ", В",
     Indexing::DacChannel, KeyType::Float, 1.0, 1.0, Saved::WhileEnabled, Check::Any, 0, 0,
     [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].constantAmplitude; }, nullptr},
    {SettingId::DacSineAmplitude, Section::Device, "ЦАП. Амплитуда синусоидального сигнала для канала ", ", В",
     Indexing::DacChannel, KeyType::Float, 1.0, 1.0, Saved::WhileEnabled, Check::Any, 0, 0,
     [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].sineAmplitude; }, nullptr},
    {SettingId::DacSineFrequency, Section::Device, "ЦАП. Частота синусоидального сигнала для канала ", ", кГц",
     Indexing::DacChannel, KeyType::Float, 1.0, 1.0, Saved::WhileEnabled, Check::Positive, 0, 0,
     [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].sineFrequencyKhz; }, nullptr},
    {SettingId::DacSineOffset, Section::Device, "ЦАП. Смещение синусоидального сигнала для канала ", ", В",
     Indexing::DacChannel, KeyType::Float, 0.0, 0.0, Saved::WhileEnabled, Check::Any, 0, 0,
     [](V& v, int i) -> FieldRef { return &v.device.dac[At(i)].sineOffset; }, nullptr},
}};
// clang-format on

bool Interleaves(Indexing indexing) { return indexing == Indexing::DacChannel || indexing == Indexing::Range; }

}  // namespace

QString SectionName(Section section) {
    switch (section) {
        case Section::App: return QStringLiteral("Приложение. Общие");
        case Section::Discovery: return QStringLiteral("Приложение. Обнаружение");
        case Section::Device: break;
    }
    return QStringLiteral("Устройство Z210");
}

int IndexCount(Indexing indexing) {
    switch (indexing) {
        case Indexing::AdcChannel: return kAdcChannelCount;
        case Indexing::DacChannel: return kDacChannelCount;
        case Indexing::Range: return kRangeCount;
        case Indexing::None: break;
    }
    return 1;
}

std::span<const SettingRow> SettingsTable() { return kTable; }

const SettingRow& Row(SettingId id) {
    return *std::find_if(kTable.begin(), kTable.end(), [id](const SettingRow& row) { return row.id == id; });
}

QString RangeKeyText(int range) {
    // "%4.1f" with "." whatever the locale: one decimal, padded with blanks to four characters.
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, kRangeVolts.at(static_cast<size_t>(range)),
                                   std::chars_format::fixed, 1).ptr;
    return QString::fromLatin1(text, end - text).rightJustified(4, QLatin1Char(' '));
}

QString KeyName(const SettingRow& row, int index) {
    QString name = QString::fromUtf8(row.prefix);
    switch (row.indexing) {
        case Indexing::AdcChannel:
        case Indexing::DacChannel: name += QString::number(index + 1); break;
        case Indexing::Range: name += RangeKeyText(index); break;
        case Indexing::None: break;
    }
    return name + QString::fromUtf8(row.suffix);
}

QString KeyName(SettingId id, int index) { return KeyName(Row(id), index); }

void ForEachKey(const std::function<void(const SettingRow& row, int index)>& visit) {
    for (size_t first = 0; first < kTable.size();) {
        const Indexing indexing = kTable[first].indexing;
        size_t end = first + 1;
        if (Interleaves(indexing))
            while (end < kTable.size() && kTable[end].indexing == indexing) ++end;
        for (int index = 0; index < IndexCount(indexing); ++index)
            for (size_t row = first; row < end; ++row) visit(kTable[row], index);
        first = end;
    }
}

}  // namespace z210::settings
