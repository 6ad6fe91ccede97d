/*
 * RunServer checks the command line, the settings file, the listen address and the device library
 * binding, returning 2 for bad input and 1 for a failure before any port opens. Serve then opens
 * the ports, starts the device, and wires the worker, interpreter, hub, VXI-11 server and reply
 * router together. Device events are posted to the event loop and handed to the hub there. The
 * loop runs until a stop signal; then the registration, connections, worker and device session are
 * taken down in that order.
 */
#include "scpi/server/server_program.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>

#include <chrono>
#include <optional>
#include <sstream>
#include <variant>

#include "device_session.h"
#include "scpi/commands/interpreter.h"
#include "scpi/device/device_start.h"
#include "scpi/device/device_worker.h"
#include "scpi/server/connection_hub.h"
#include "scpi/server/reply_router.h"
#include "scpi/server/server_log.h"
#include "scpi/server/server_options.h"
#include "scpi/server/tcp_listener.h"
#include "scpi/vxi11/portmap_registration.h"
#include "scpi/vxi11/vxi11_server.h"
#include "instrument/config_settings.h"
#include "stop_pipe.h"
#include "z210binding.h"
#include "z210version.h"

namespace z210::scpi {

namespace {

// These codes are the ones the manual's exit status section lists.
constexpr int kExitFailed = 1;
constexpr int kExitBadCommandLine = 2;
constexpr const char* kProgram = "Z210_Scpi";

std::string VersionText() { return manual::VersionLine(kProgram, kVersionText); }

// The ports (the raw socket's and VXI-11's), then the device started, the worker and the
// interpreter, the VXI-11 port registered with rpcbind; the event loop until a signal, then the
// registration removed. The ports come first so that a second server fails on them without
// touching the device the first one uses; connections wait in the system's queue until the loop runs.
int Serve(const ServerOptions& options, const InstrumentConfig& setup, const QHostAddress& address, ServerLog& log) {
    StopPipe stop;
    // The seconds become milliseconds, and zero leaves the hub without an idle timer.
    ConnectionHub hub(log, std::chrono::seconds(options.idleSeconds));
    std::string error;
    // On failure it returns before the device is touched.
    if (!hub.Listen(address, options.port, error)) {
        log.Line("не могу принимать соединения на " + options.listen + ":" + std::to_string(options.port) + ": " + error);
        return kExitFailed;
    }
    vxi11::Vxi11Server vxi11(
        [&log](const std::string& text) { log.Line(text); }, std::chrono::seconds(options.idleSeconds));
    if (options.vxi11) {
        // Listen returns a failure reason only when it could not listen.
        if (const auto failed = vxi11.Listen(address, options.vxi11Port)) {
            log.Line("не могу принимать соединения VXI-11 на " + options.listen + ":" + std::to_string(options.vxi11Port) +
                     ": " + ListenFailureText(*failed));
            return kExitFailed;
        }
    }
    if (!address.isLoopback())
        log.Line("внимание: принимает соединения не только с этого компьютера (" + options.listen +
                 "); у SCPI нет паролей - любой, кто достучится до порта, управляет прибором и выходами ЦАП");

    DeviceSession session;
    std::ostringstream messages;
    // StartDevice's messages are gathered and logged as one entry, which ServerLog splits into
    // stamped lines. The int alternative is an exit code, returned as it is.
    std::variant<StartedDevice, int> started = StartDevice(session, setup, options.device, messages, "");
    if (!messages.str().empty()) log.Line(messages.str());
    if (const int* code = std::get_if<int>(&started)) return *code;
    const StartedDevice& device = std::get<StartedDevice>(started);
    log.Line("устройство " + device.device.name + ", микропрограмма " + device.identity.firmware);

    ReplyRouter replies(hub, vxi11);
    // Emplaced only once the worker and the start data exist, because it takes both.
    std::optional<Interpreter> interpreter;
    // Each event is moved into a queued call, so hub.OnDeviceEvent runs on the event loop's thread
    // whichever thread calls this callback.
    DeviceWorker worker(device.device, [&hub](DeviceEvent event) {
        QMetaObject::invokeMethod(&hub, [&hub, event = std::move(event)] { hub.OnDeviceEvent(event); },
                                  Qt::QueuedConnection);
    });
    InstrumentStart start;
    start.identity = device.identity;
    start.setup = setup;
    start.reset = DefaultConfig();
    start.adcFreq = device.adcFreq;
    start.frame = {device.frameFreq, device.frameChannels};
    start.dacFreq = device.dacFreq;
    // Responses go through the router, so each one reaches the channel that owns its session.
    interpreter.emplace(start, worker, replies);
    hub.Serve(*interpreter);
    // Each channel counts the other's clients toward the same kMaxClients: the hub adds
    // vxi11.Links(), and VXI-11 is given hub.Clients().
    hub.ShareLimit([&vxi11] { return vxi11.Links(); });
    std::optional<vxi11::PortmapRegistration> registration;
    if (options.vxi11) {
        vxi11.Serve(*interpreter, [&hub] { return hub.Clients(); }, kMaxClients);
        // The VXI-11 port is registered only when the channel is on, and its report is logged.
        registration.emplace(vxi11.Port());
        log.Line(registration->Report());
    }
    // The port is read back from the hub, which shows the real number when --port 0 was given.
    log.Line("слушает " + address.toString().toStdString() + ":" + std::to_string(hub.Port()));
    if (options.vxi11)
        log.Line("VXI-11 слушает " + address.toString().toStdString() + ":" + std::to_string(vxi11.Port()) +
                 " (TCPIP0::" + address.toString().toStdString() + "::inst0::INSTR)");

    QSocketNotifier stopNotifier(stop.ReadEnd(), QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, [&stop, &log] {
        // An activation that yields no signal number is ignored, and the loop keeps running.
        if (const int number = stop.TakeSignal()) {
            log.Line("сигнал " + std::to_string(number) + ": остановка");
            QCoreApplication::quit();
        }
    });
    QCoreApplication::exec();

    // Teardown order: the registration is removed first, then both channels' connections are
    // closed (the interpreter is told of each), then the worker stops and the device session is
    // released.
    registration.reset();
    vxi11.CloseAll();
    hub.CloseAll();
    worker.Stop();
    session.Release();
    log.Line("устройство закрыто, выходы выключены");
    return 0;
}

}  // namespace

int RunServer(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    ServerLog log(err);
    const std::variant<ServerOptions, ServerOptionError> parsed = ParseServerOptions(args);
    if (const auto* problem = std::get_if<ServerOptionError>(&parsed)) {
        log.Line(problem->text);
        return kExitBadCommandLine;
    }
    const ServerOptions& options = std::get<ServerOptions>(parsed);
    // When several are given, --help wins over --version, which wins over --help-man.
    if (options.help || options.version || options.manPage) {
        out << (options.help ? ServerUsageText() : options.version ? VersionText() : ServerManPage()) << std::flush;
        // The stream's state after the flush decides between 0 and 1.
        if (out) return 0;
        log.Line(std::string("не могу вывести ") + (options.help || options.manPage ? "справку" : "версию") +
                 ": стандартный вывод не принимает данные");
        return kExitFailed;
    }
    // The defaults are used unless --settings names a file, whose read error is logged with the
    // option's name.
    std::variant<InstrumentConfig, std::string> setup = DefaultConfig();
    if (options.settingsFile) {
        setup = ReadConfigFile(*options.settingsFile);
        if (const auto* problem = std::get_if<std::string>(&setup)) {
            log.Line("--settings: " + *problem);
            return kExitBadCommandLine;
        }
    }
    // Only a literal IPv4 or IPv6 address gives a non-null QHostAddress, so host names are
    // rejected here.
    const QHostAddress address(QString::fromStdString(options.listen));
    if (address.isNull()) {
        log.Line("--listen: '" + options.listen + "' - не адрес IPv4 или IPv6");
        return kExitBadCommandLine;
    }
    // Any non-empty text from BindApi is an error and is logged before exiting with 1.
    if (const std::string bound = BindApi(); !bound.empty()) {
        log.Line(bound);
        return kExitFailed;
    }
    return Serve(options, std::get<InstrumentConfig>(setup), address, log);
}

}  // namespace z210::scpi
