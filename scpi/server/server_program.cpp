#include "scpi/server/server_program.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>

#include <optional>
#include <sstream>
#include <variant>

#include "device_session.h"
#include "scpi/commands/interpreter.h"
#include "scpi/device/device_start.h"
#include "scpi/device/device_worker.h"
#include "scpi/server/connection_hub.h"
#include "scpi/server/server_log.h"
#include "scpi/server/server_options.h"
#include "instrument/config_settings.h"
#include "stop_pipe.h"
#include "z210binding.h"
#include "z210version.h"

namespace z210::scpi {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadCommandLine = 2;
constexpr const char* kProgram = "Z210_Scpi";

std::string VersionText() { return manual::VersionLine(kProgram, kVersionText); }

// The device started, the worker, the interpreter and the port; the event loop until a signal.
int Serve(const ServerOptions& options, const InstrumentConfig& setup, const QHostAddress& address, ServerLog& log) {
    StopPipe stop;
    DeviceSession session;
    std::ostringstream messages;
    std::variant<StartedDevice, int> started = StartDevice(session, setup, options.device, messages, "");
    if (!messages.str().empty()) log.Line(messages.str());
    if (const int* code = std::get_if<int>(&started)) return *code;
    const StartedDevice& device = std::get<StartedDevice>(started);
    log.Line("устройство " + device.device.name + ", микропрограмма " + device.identity.firmware);

    ConnectionHub hub(log);
    std::optional<Interpreter> interpreter;
    DeviceWorker worker(device.device, [&hub, &interpreter](DeviceEvent event) {
        QMetaObject::invokeMethod(&hub, [&interpreter, event = std::move(event)] { interpreter->OnDeviceEvent(event); },
                                  Qt::QueuedConnection);
    });
    InstrumentStart start;
    start.identity = device.identity;
    start.setup = setup;
    start.reset = DefaultConfig();
    start.adcFreq = device.adcFreq;
    start.dacFreq = device.dacFreq;
    interpreter.emplace(start, worker, hub);
    hub.Serve(*interpreter);

    QString error;
    if (!hub.Listen(address, options.port, error)) {
        log.Line("не могу принимать соединения на " + options.listen + ":" + std::to_string(options.port) + ": " +
                 error.toStdString());
        return kExitFailed;
    }
    log.Line("слушает " + address.toString().toStdString() + ":" + std::to_string(hub.Port()));

    QSocketNotifier stopNotifier(stop.ReadEnd(), QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, [&stop, &log] {
        if (const int number = stop.TakeSignal()) {
            log.Line("сигнал " + std::to_string(number) + ": остановка");
            QCoreApplication::quit();
        }
    });
    QCoreApplication::exec();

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
    if (options.help || options.version || options.manPage) {
        out << (options.help ? ServerUsageText() : options.version ? VersionText() : ServerManPage()) << std::flush;
        return out ? 0 : kExitFailed;
    }
    std::variant<InstrumentConfig, std::string> setup = DefaultConfig();
    if (options.settingsFile) {
        setup = ReadConfigFile(*options.settingsFile);
        if (const auto* problem = std::get_if<std::string>(&setup)) {
            log.Line("--settings: " + *problem);
            return kExitBadCommandLine;
        }
    }
    const QHostAddress address(QString::fromStdString(options.listen));
    if (address.isNull()) {
        log.Line("--listen: '" + options.listen + "' - не адрес IPv4 или IPv6");
        return kExitBadCommandLine;
    }
    if (const std::string bound = BindApi(); !bound.empty()) {
        log.Line(bound);
        return kExitFailed;
    }
    return Serve(options, std::get<InstrumentConfig>(setup), address, log);
}

}  // namespace z210::scpi
