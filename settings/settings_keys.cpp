/*
 * Builds the section and key texts of the settings file as QStrings. Plain keys are fixed UTF-8
 * literals. Numbered keys append the number exactly as passed, and precision keys insert the
 * range's volts as fixed text. Nothing is kept between calls: each call builds a new string.
 */
#include "settings_keys.h"

#include <charconv>

#include "calibration_table.h"

namespace z210::settings {

namespace {

// The literals are UTF-8 source text, so they are decoded as UTF-8; decoding them as Latin-1 would
// garble the Cyrillic.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
// The number follows the text with no separator and no shift: ("АЦП. Управление каналом ", 3)
// gives "АЦП. Управление каналом 3". The caller passes the number as the key shows it.
QString Numbered(const char* utf8, int number) { return Text(utf8) + QString::number(number); }

}  // namespace

// These three texts are the ones SectionName in the settings table returns; if they differed, the
// two would name different sections.
QString AppSection() { return Text("Приложение. Общие"); }
QString DiscoverySection() { return Text("Приложение. Обнаружение"); }
QString DeviceSection() { return Text("Устройство Z210"); }

QString AutoSaveKey() { return Text("Сохранение настроек"); }
// The runs of blanks after "Top" and "Left" are part of the keys; trimming them would read and
// write other keys.
QString WindowTopKey() { return Text("Top    основной панели"); }
QString WindowLeftKey() { return Text("Left   основной панели"); }
QString CalibrationSourceKey() { return Text("Источник загрузки корректировочных коэфф."); }
QString SerialKey() { return Text("Серийный номер модуля"); }

QString ComputationMethodKey() { return Text("АЦП. Метод расчёта измеряемых величин"); }
QString AmplitudeTypeKey() { return Text("АЦП. Тип амплитуды"); }
QString MaxAcquisitionTimeKey() {
    // Latin "M" and "c" inside Cyrillic text, as the files have always had them.
    return Text("АЦП. ") + QLatin1Char('M') + Text("аксимальное время сбора данных, ") + QLatin1Char('c');
}
QString AdcEnabledKey() { return Text("АЦП. Управление вводом данных"); }
QString AdcFrequencyKey() { return Text("АЦП. Частота работы, кГц"); }
QString InputConnectionKey() { return Text("АЦП. Управление режимом подключения каналов"); }
QString AveragingKey() { return Text("АЦП. Значение аппаратного усреднения отсчётов"); }
QString AllChannelsKey() { return Text("АЦП. Групповое управление каналами"); }
QString AdcChannelKey(int channel) { return Numbered("АЦП. Управление каналом ", channel); }
QString GroupRangeKey() { return Text("АЦП. Групповое управление входным диапазоном"); }
QString ChannelRangeKey(int channel) { return Numbered("АЦП. Управление входным диапазоном канала ", channel); }
QString GroupParameterTypeKey() { return Text("АЦП. Групповое управление типом измеряемого параметра"); }
QString ChannelParameterTypeKey(int channel) {
    return Numbered("АЦП. Управление типом измеряемого параметра для канала ", channel);
}

// For example, 5.0 V gives "5.0", which is then padded to " 5.0"; 10.0 V already has four
// characters and stays "10.0".
QString RangeKeyText(int range) {
    // "%4.1f" with "." whatever the locale: one decimal, padded with blanks to four characters.
    char text[16];
    // to_chars writes no terminating zero; the returned ptr marks where the text ends.
    const auto end = std::to_chars(text, text + sizeof text, kRangeVolts.at(static_cast<size_t>(range)),
                                   std::chars_format::fixed, 1).ptr;
    // The text is only ASCII digits and '.', which fromLatin1 reads unchanged; the length is taken
    // from the end pointer.
    return QString::fromLatin1(text, end - text).rightJustified(4, QLatin1Char(' '));
}

QString PrecisionKey(int range, PrecisionKind kind) {
    // Any kind other than Dc and Ac gives "FR".
    const char* kindText = kind == PrecisionKind::Dc ? "DC" : kind == PrecisionKind::Ac ? "AC" : "FR";
    // For a 5 V range and Ac this gives "АЦП. Диапазон  5.0 В. AC precision". The padding blank
    // leaves two blanks after "Диапазон".
    return Text("АЦП. Диапазон ") + RangeKeyText(range) + Text(" В. ") + QLatin1String(kindText) +
           QLatin1String(" precision");
}

QString DacEnabledKey() { return Text("ЦАП. Управление выводом данных"); }
QString DacFrequencyKey() { return Text("ЦАП. Частота работы, кГц"); }
QString DacChannelKey(int channel) { return Numbered("ЦАП. Управление каналом ", channel); }
QString DacSignalTypeKey(int channel) { return Numbered("ЦАП. Тип сигнала для канала ", channel); }
QString DacConstantAmplitudeKey(int channel) {
    // The unit comes after the number: channel 2 gives "... для канала 2, В".
    return Numbered("ЦАП. Амплитуда постоянного сигнала для канала ", channel) + Text(", В");
}
QString DacSineAmplitudeKey(int channel) {
    return Numbered("ЦАП. Амплитуда синусоидального сигнала для канала ", channel) + Text(", В");
}
QString DacSineFrequencyKey(int channel) {
    return Numbered("ЦАП. Частота синусоидального сигнала для канала ", channel) + Text(", кГц");
}
QString DacSineOffsetKey(int channel) {
    return Numbered("ЦАП. Смещение синусоидального сигнала для канала ", channel) + Text(", В");
}

}  // namespace z210::settings
