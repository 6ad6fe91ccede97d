// The texts of device discovery: the device list entries, the error messages of opening and
// configuring, the caption and the status LED.
#pragma once

#include <QColor>
#include <QString>

#include "device_session.h"
#include "z210api.h"

namespace z210 {

// "1:  P-210 (S/N 21040517)": the number, a colon, two blanks, the type and the serial.
QString DeviceListEntry(int index, DeviceKind kind, const QString& serial);

// "P-210", "U-210" or empty.
QString DeviceTypeName(DeviceKind kind);

// The message when opening the board or module with this serial fails.
QString OpenFailureText(DeviceKind kind, const QString& serial);

// The message of a failed configuration step (empty for ConfigureFailure::None).
QString ConfigureFailureText(ConfigureFailure failure);

// The firmware text of the description record: "1.5" for a board, "1.2.3" for a module.
QString FirmwareText(const Z210_DEV_INFO& info, DeviceKind kind);

struct StatusLook {
    QColor color;
    QString hint;
};

// The status LED for a run's start (final false) or end.
StatusLook StatusLed(bool final, DeviceKind kind, DeviceState state, QColor neutral);

// The caption at a run's end: "Z210_Metr (версия X.Y)" then the device part, if any. info is the
// device's description, null when it was not read: the firmware then shows as "???".
QString FinalCaption(int major, int minor, DeviceKind kind, DeviceState state, const QString& serial,
                     const Z210_DEV_INFO* info);

}  // namespace z210
