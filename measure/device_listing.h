// --list: the attached devices, one line each, as Z210_Measure prints them.
#pragma once

#include <ostream>
#include <string>

namespace z210::measure {

// --list: one line per device, "N  TYPE  SERIAL  FIRMWARE", added to lines; the firmware is read
// from the device's description, or the line says why it could not be. No device is a message on
// err, not a failure. Returns the exit code: 0, or 1 when the devices cannot be listed.
int ListDevices(std::string& lines, std::ostream& err);

}  // namespace z210::measure
