// The texts of device discovery: the device list entries, the caption and the status LED.
#pragma once

#include <QColor>
#include <QString>

#include "z210api.h"

namespace z210 {

// "1:  P-210 (S/N 21040517)": the number, a colon, two blanks, the type and the serial.
QString DeviceListEntry(int index, bool board, const QString& serial);

// The firmware text of the description record: "1.5" for a board, "1.2.3" for a module.
QString FirmwareText(const Z210_DEV_INFO& info, const QString& deviceType);

struct StatusLook {
    QColor color;
    QString hint;
};

// The status LED for a run's start (final false) or end.
StatusLook StatusLed(bool final, const QString& deviceType, int deviceState, QColor neutral);

// The caption at a run's end: "Z210_Metr (версия X.Y)" then the device part, if any.
QString FinalCaption(int major, int minor, const QString& deviceType, int deviceState, const QString& serial,
                     const Z210_DEV_INFO& info);

}  // namespace z210
