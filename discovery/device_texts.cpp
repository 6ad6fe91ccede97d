#include "device_texts.h"

namespace z210 {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QString DeviceListEntry(int index, bool board, const QString& serial) {
    return QString::number(index + 1) + QStringLiteral(": ") + (board ? U(" P-210 (S/N ") : U(" U-210 (S/N ")) + serial +
           QLatin1Char(')');
}

QString FirmwareText(const Z210_DEV_INFO& info, const QString& deviceType) {
    if (deviceType == QLatin1String("U-210")) {
        const uint32_t v = info.U210Firmware;
        return QStringLiteral("%1.%2.%3").arg(v >> 24).arg(v >> 16 & 0xFF).arg(v >> 8 & 0xFF);
    }
    const uint16_t v = info.P210Firmware;
    return QStringLiteral("%1.%2").arg(v >> 8).arg(v & 0xFF);
}

StatusLook StatusLed(bool final, const QString& deviceType, int deviceState, QColor neutral) {
    if (!final) return {neutral, U("Статус изделия '?\?\?' -> ?\?\?")};
    const QColor lime(0x00, 0xFF, 0x00), red(0xFF, 0x00, 0x00);
    if (deviceType.isEmpty())
        return {deviceState != 0 ? lime : red,
                deviceState == 2 ? U("Статус изделия '?\?\?' -> OK") : U("Статус изделия '?\?\?' -> BAD")};
    const QString kind = deviceType == QLatin1String("P-210") ? U("Статус платы '") : U("Статус модуля '");
    if (deviceState == 2) return {lime, kind + deviceType + U("' -> OK")};
    return {red, kind + deviceType + U("' -> BAD")};
}

QString FinalCaption(int major, int minor, const QString& deviceType, int deviceState, const QString& serial,
                     const Z210_DEV_INFO& info) {
    QString caption = U("Z210_Metr (версия ") + QString::number(major) + QLatin1Char('.') + QString::number(minor) +
                      QLatin1Char(')');
    if (deviceType.isEmpty()) return caption;
    caption += U(" | Преобразователь: ") + deviceType + QLatin1Char(' ');
    if (deviceState == 0) return caption + QStringLiteral("(S/N ?\?\?\?\?\?\?)");
    return caption + QStringLiteral("(S/N ") + serial + U(", версия микропрограммы: ") + FirmwareText(info, deviceType) +
           QLatin1Char(')');
}

}  // namespace z210
