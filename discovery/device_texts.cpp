/*
 * Builds the user-visible device texts and the status LED look from the device kind, session
 * state, serial and description record. The functions keep no state. Type names come from
 * DeviceTypeText, read as Latin-1.
 */
#include "device_texts.h"

namespace z210 {

QString DeviceTypeName(DeviceKind kind) {
    const std::string_view text = DeviceTypeText(kind);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// index is zero-based but shown from 1, so index 0 gives "1:  ".
QString DeviceListEntry(int index, DeviceKind kind, const QString& serial) {
    return QString::number(index + 1) + QStringLiteral(":  ") + DeviceTypeName(kind) + QStringLiteral(" (S/N ") +
           serial + QLatin1Char(')');
}

QString OpenFailureText(DeviceKind kind, const QString& serial) {
    // Any kind other than Board, None included, gets the module wording.
    const QString device = kind == DeviceKind::Board ? QStringLiteral("Ошибка установления связи с платой\n")
                                                     : QStringLiteral("Ошибка установления связи с модулем\n");
    return device + DeviceTypeName(kind) + QStringLiteral(" (S/N ") + serial + QStringLiteral(")!!!");
}

QString ConfigureFailureText(ConfigureFailure failure) {
    // None, and any value not listed, falls through to an empty text. The two sync failures share
    // one message.
    switch (failure) {
        case ConfigureFailure::None: break;
        case ConfigureFailure::StreamsStop: return QStringLiteral("Не могу остановить сбор данных!");
        case ConfigureFailure::RefFreq: return QStringLiteral("Не могу установить внутреннюю опорную частоту синхронизации!");
        case ConfigureFailure::SyncMode:
        case ConfigureFailure::SyncStartMode: return QStringLiteral("Не могу установить режим генерации частоты синхронизации!");
        case ConfigureFailure::DevInfo: return QStringLiteral("Не могу получить информацию о модуле!");
    }
    return {};
}

QString FirmwareText(const Z210_DEV_INFO& info, DeviceKind kind) {
    if (kind == DeviceKind::Module) {
        // A module's 32-bit value gives its top three bytes, and the low byte is ignored:
        // 0x01020300 gives "1.2.3".
        const uint32_t v = info.U210Firmware;
        return QStringLiteral("%1.%2.%3").arg(v >> 24).arg(v >> 16 & 0xFF).arg(v >> 8 & 0xFF);
    }
    // Every other kind reads the 16-bit board value: 0x0105 gives "1.5".
    const uint16_t v = info.P210Firmware;
    return QStringLiteral("%1.%2").arg(v >> 8).arg(v & 0xFF);
}

StatusLook StatusLed(bool final, DeviceKind kind, DeviceState state, QColor neutral) {
    if (!final) return {neutral, QStringLiteral("Статус изделия '?\?\?' -> ?\?\?")};
    const QColor lime(0x00, 0xFF, 0x00), red(0xFF, 0x00, 0x00);
    // With no known kind, the LED is lime for any state but None, yet the hint says OK only for
    // Configured.
    if (kind == DeviceKind::None)
        return {state != DeviceState::None ? lime : red, state == DeviceState::Configured
                                                              ? QStringLiteral("Статус изделия '?\?\?' -> OK")
                                                              : QStringLiteral("Статус изделия '?\?\?' -> BAD")};
    const QString what = kind == DeviceKind::Board ? QStringLiteral("Статус платы '") : QStringLiteral("Статус модуля '");
    if (state == DeviceState::Configured) return {lime, what + DeviceTypeName(kind) + QStringLiteral("' -> OK")};
    return {red, what + DeviceTypeName(kind) + QStringLiteral("' -> BAD")};
}

QString FinalCaption(int major, int minor, DeviceKind kind, DeviceState state, const QString& serial,
                     const Z210_DEV_INFO* info) {
    QString caption = QStringLiteral("Z210_Metr (версия ") + QString::number(major) + QLatin1Char('.') + QString::number(minor) +
                      QLatin1Char(')');
    if (kind == DeviceKind::None) return caption;
    caption += QStringLiteral(" | Преобразователь: ") + DeviceTypeName(kind) + QLatin1Char(' ');
    if (state == DeviceState::None) return caption + QStringLiteral("(S/N ?\?\?\?\?\?\?)");
    const QString firmware = info ? FirmwareText(*info, kind) : QStringLiteral("?\?\?");
    return caption + QStringLiteral("(S/N ") + serial + QStringLiteral(", версия микропрограммы: ") + firmware +
           QLatin1Char(')');
}

}  // namespace z210
