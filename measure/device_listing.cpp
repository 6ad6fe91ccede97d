/*
 * Lists each attached device as a numbered line with its type, serial and firmware. Each device is
 * opened, has its description read and is closed before the next one. A failed open or read names
 * the failing library call in the firmware column, and the listing goes on.
 */
#include "device_listing.h"

#include "instrument/device_list.h"
#include "instrument/library_failure.h"

namespace z210::measure {

int ListDevices(std::string& lines, std::ostream& err) {
    DeviceSession session;
    const Enumeration listed = session.Enumerate();
    // No device at all is only a message on err, and the exit code stays 0.
    if (listed == Enumeration::NoDevices) {
        err << kNoDeviceText << "\n";
        return 0;
    }
    // Any other enumeration result ends the listing with exit code 1 before any line is added.
    if (listed != Enumeration::Listed) {
        err << "Z210_Measure: " << ListFailureText(listed) << "\n";
        return 1;
    }
    for (size_t i = 0; i < session.DeviceCount(); ++i) {
        const DeviceKind kind = session.KindAt(i);
        std::string firmware;
        Z210_DEV_INFO info{};
        // The || short-circuits, so Z210_GetDevInfo is only called once Open has succeeded.
        if (session.Open(i) != Z210_OK || Z210_GetDevInfo(session.Handle(), &info) != Z210_OK) {
            firmware = "? (" + LibraryText(LastLibraryCall()) + ")";
        } else {
            firmware = FirmwareText(info, kind);
        }
        session.Close();
        // The numbers count from 1, so index 0 prints as "1".
        lines += std::to_string(i + 1) + "  " + std::string(DeviceTypeText(kind)) + "  " + session.SerialAt(i) + "  " +
                 firmware + "\n";
    }
    return 0;
}

}  // namespace z210::measure
