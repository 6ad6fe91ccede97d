#include "device_texts.h"

namespace z210 {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QString DeviceTypeName(DeviceKind kind) {
    const std::string_view text = DeviceTypeText(kind);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString DeviceListEntry(int index, DeviceKind kind, const QString& serial) {
    return QString::number(index + 1) + QStringLiteral(":  ") + DeviceTypeName(kind) + QStringLiteral(" (S/N ") +
           serial + QLatin1Char(')');
}

QString OpenFailureText(DeviceKind kind, const QString& serial) {
    const QString device = kind == DeviceKind::Board ? U("Ошибка установления связи с платой\n")
                                                     : U("Ошибка установления связи с модулем\n");
    return device + DeviceTypeName(kind) + QStringLiteral(" (S/N ") + serial + QStringLiteral(")!!!");
}

QString ConfigureFailureText(ConfigureFailure failure) {
    switch (failure) {
        case ConfigureFailure::None: break;
        case ConfigureFailure::StreamsStop: return U("Не могу остановить сбор данных!");
        case ConfigureFailure::RefFreq: return U("Не могу установить внутреннюю опорную частоту синхронизации!");
        case ConfigureFailure::SyncMode:
        case ConfigureFailure::SyncStartMode: return U("Не могу установить режим генерации частоты синхронизации!");
        case ConfigureFailure::DevInfo: return U("Не могу получить информацию о модуле!");
    }
    return {};
}

QString FirmwareText(const Z210_DEV_INFO& info, DeviceKind kind) {
    if (kind == DeviceKind::Module) {
        const uint32_t v = info.U210Firmware;
        return QStringLiteral("%1.%2.%3").arg(v >> 24).arg(v >> 16 & 0xFF).arg(v >> 8 & 0xFF);
    }
    const uint16_t v = info.P210Firmware;
    return QStringLiteral("%1.%2").arg(v >> 8).arg(v & 0xFF);
}

StatusLook StatusLed(bool final, DeviceKind kind, DeviceState state, QColor neutral) {
    if (!final) return {neutral, U("Статус изделия '?\?\?' -> ?\?\?")};
    const QColor lime(0x00, 0xFF, 0x00), red(0xFF, 0x00, 0x00);
    if (kind == DeviceKind::None)
        return {state != DeviceState::None ? lime : red, state == DeviceState::Configured
                                                              ? U("Статус изделия '?\?\?' -> OK")
                                                              : U("Статус изделия '?\?\?' -> BAD")};
    const QString what = kind == DeviceKind::Board ? U("Статус платы '") : U("Статус модуля '");
    if (state == DeviceState::Configured) return {lime, what + DeviceTypeName(kind) + U("' -> OK")};
    return {red, what + DeviceTypeName(kind) + U("' -> BAD")};
}

QString FinalCaption(int major, int minor, DeviceKind kind, DeviceState state, const QString& serial,
                     const Z210_DEV_INFO& info) {
    QString caption = U("Z210_Metr (версия ") + QString::number(major) + QLatin1Char('.') + QString::number(minor) +
                      QLatin1Char(')');
    if (kind == DeviceKind::None) return caption;
    caption += U(" | Преобразователь: ") + DeviceTypeName(kind) + QLatin1Char(' ');
    if (state == DeviceState::None) return caption + QStringLiteral("(S/N ?\?\?\?\?\?\?)");
    return caption + QStringLiteral("(S/N ") + serial + U(", версия микропрограммы: ") + FirmwareText(info, kind) +
           QLatin1Char(')');
}

}  // namespace z210
