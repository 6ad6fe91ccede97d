// Z210_Scpi from its arguments to its exit code: the options and the settings checked, the device
// started as Z210_Measure starts it, the worker and the interpreter made, the ports opened (the
// raw socket's and, unless switched off, the VXI-11 channel's, registered with rpcbind), and the
// Qt event loop run until SIGINT, SIGTERM or SIGHUP. Then the registration is removed, the
// connections are closed, a measurement is stopped, the outputs are brought to 0 V and silenced,
// and the device is closed.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace z210::scpi {

// Needs a QCoreApplication. Exit codes: 0 after a stop signal (and for --help, --version); 1 when
// the library cannot be bound, the device cannot be started or the port cannot be opened; 2 for a
// bad command line, an unreadable settings file, an address that is none, or a --device that is
// not attached.
int RunServer(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace z210::scpi
