#include "scpi/server/server_options.h"

#include "decimal_text.h"

namespace z210::scpi {

namespace {

constexpr uint32_t kMaxIdleSeconds = 7 * 24 * 3600;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::variant<ServerOptions, ServerOptionError> ParseServerOptions(std::span<const std::string_view> args) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        if (name != "--device" && name != "--settings" && name != "--listen" && name != "--port" &&
            name != "--idle") {
            if (!arg.starts_with("-")) return ServerOptionError{"лишний аргумент " + Quoted(arg) + " (ключи: --help)"};
            return ServerOptionError{"неизвестный ключ " + Quoted(name) + " (ключи: --help)"};
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else {
            if (i + 1 == args.size()) return ServerOptionError{std::string(name) + ": нет значения"};
            value = args[++i];
        }
        if (value.empty()) return ServerOptionError{std::string(name) + ": пустое значение"};
        if (name == "--device") {
            options.device = std::string(value);
        } else if (name == "--settings") {
            options.settingsFile = std::string(value);
        } else if (name == "--listen") {
            options.listen = std::string(value);
        } else if (name == "--idle") {
            const std::optional<uint32_t> seconds = ParseDecimal<uint32_t>(value);
            if (!seconds || value.starts_with('+') || *seconds > kMaxIdleSeconds)
                return ServerOptionError{"--idle: " + Quoted(value) + " - ожидается число секунд 0.." +
                                         std::to_string(kMaxIdleSeconds)};
            options.idleSeconds = *seconds;
        } else {
            const std::optional<uint16_t> port = ParseDecimal<uint16_t>(value);
            if (!port || value.starts_with('+')) return ServerOptionError{"--port: " + Quoted(value) + " - ожидается номер порта 0..65535"};
            options.port = *port;
        }
    }
    return options;
}

std::string_view ServerUsageText() {
    return R"(SCPI-сервер прибора Z210: мультиметр и генератор по сети (SCPI через TCP, например pyvisa).

  Z210_Scpi [--device N|SERIAL] [--settings FILE] [--listen ADDR] [--port N] [--idle S]

  --device     номер устройства в списке (как у Z210_Clock) или его серийный номер
               (по умолчанию - сохранённое в настройках, иначе первое)
  --settings   начальные настройки из файла Z210_Metr.ini (без него - штатные настройки)
  --listen     адрес, на котором принимать соединения (по умолчанию 127.0.0.1: только этот
               компьютер; у SCPI нет паролей - кто достучится до порта, управляет прибором и ЦАП)
  --port       TCP-порт (по умолчанию 5025; 0 - любой свободный, его номер будет в журнале)
  --idle       через сколько секунд молчания закрыть соединение клиента, который ничего не
               ждёт (по умолчанию 300; 0 - никогда): клиентов не больше 4
  -h, --help   эта справка
  --version    версия программы

Журнал (подключения, ошибки) - в стандартный поток ошибок, с отметками времени.
SIGINT и SIGTERM останавливают измерение, выключают выходы ЦАП, закрывают устройство; код 0.
Коды завершения: 0 - остановлен сигналом, 1 - ошибка устройства или порта, 2 - ошибка в командной строке.
)";
}

}  // namespace z210::scpi
