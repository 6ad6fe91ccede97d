/*
 * One table of option rules drives both parsing and the manual's option list, so a row added there
 * appears in --help and is accepted by the parser. What each option does is set in
 * ParseServerOptions by comparing the rule's long name. Parsing walks the arguments once: it
 * splits "name=value", finds the rule by long or short name, and fills ServerOptions or stops at
 * the first error.
 */
#include "scpi/server/server_options.h"

#include "decimal_text.h"

namespace z210::scpi {

namespace {

// 604800 seconds, one week.
constexpr uint32_t kMaxIdleSeconds = 7 * 24 * 3600;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// One option: its names, the value it takes (empty: none) and what it does.
struct ServerOptionRule {
    std::string_view name;
    std::string_view shortName;  // empty: none
    std::string_view value;
    std::string_view text;
};

// Static, so the pointers RuleOf returns into it stay valid for the whole program.
const std::vector<ServerOptionRule>& Rules() {
    static const std::vector<ServerOptionRule> rules{
        {"--version", "-V", "", "название и версия программы"},
        {"--help", "-h", "", "эта справка"},
        {"--help-man", "", "", "эта справка как страница man (man -l -)"},
        {"--device", "", "N|SERIAL", "номер устройства в списке (как у Z210_Clock) или его серийный номер (по "
         "умолчанию - сохранённое в настройках, иначе первое)"},
        {"--settings", "", "FILE", "начальные настройки из файла Z210_Metr.ini (без него - штатные настройки); "
         "выходы ЦАП при старте выключены"},
        {"--listen", "", "ADDR", "адрес, на котором принимать соединения (по умолчанию 127.0.0.1: только этот "
         "компьютер; у SCPI нет паролей - кто достучится до порта, управляет прибором и ЦАП; 0.0.0.0 - все сети)"},
        {"--port", "", "N", "TCP-порт (по умолчанию 5025; 0 - любой свободный, его номер будет в журнале)"},
        {"--vxi11-port", "", "N", "TCP-порт канала VXI-11 (ресурс TCPIP0::HOST::inst0::INSTR, как у pyvisa-py и lxi; по "
         "умолчанию 0 - любой свободный: клиенты узнают его у rpcbind, где сервер его регистрирует, если rpcbind "
         "запущен; номер - в журнале)"},
        {"--no-vxi11", "", "", "без канала VXI-11: только порт --port"},
        {"--idle", "", "S", "через сколько секунд молчания закрыть соединение клиента, который ничего не ждёт "
         "(по умолчанию 300; 0 - никогда): клиентов не больше 4"},
    };
    return rules;
}

// Linear search of the table. A rule without a short name can only match by its long name.
const ServerOptionRule* RuleOf(std::string_view name) {
    for (const ServerOptionRule& rule : Rules())
        if (name == rule.name || (!rule.shortName.empty() && name == rule.shortName)) return &rule;
    return nullptr;
}

}  // namespace

std::variant<ServerOptions, ServerOptionError> ParseServerOptions(std::span<const std::string_view> args) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const size_t equals = arg.find('=');
        // Without '=', the whole argument is the name: "--port=5026" looks up "--port", while "-h"
        // is looked up as it stands.
        const ServerOptionRule* rule = RuleOf(arg.substr(0, equals));
        if (!rule) {
            // An argument that does not start with '-' is reported as extra, anything else as an
            // unknown option. For "-x=1" only "-x" is quoted.
            if (!arg.starts_with("-")) return ServerOptionError{"лишний аргумент " + Quoted(arg) + " (ключи: --help)"};
            return ServerOptionError{"неизвестный ключ " + Quoted(arg.substr(0, equals)) + " (ключи: --help)"};
        }
        // The branches below compare long names only, so "-h" and "--help" act alike.
        const std::string_view name = rule->name;
        if (rule->value.empty()) {
            // Flags reject any "=", even "--help=".
            if (equals != std::string_view::npos) return ServerOptionError{std::string(name) + ": значение не нужно"};
            if (name == "--help") options.help = true;
            if (name == "--version") options.version = true;
            if (name == "--help-man") options.manPage = true;
            if (name == "--no-vxi11") options.vxi11 = false;
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else {
            // The next argument is taken even if it starts with '-': "--device --port" sets the
            // device to "--port".
            if (i + 1 == args.size()) return ServerOptionError{std::string(name) + ": нет значения"};
            value = args[++i];
        }
        // Both "--port=" and an empty next argument are rejected here.
        if (value.empty()) return ServerOptionError{std::string(name) + ": пустое значение"};
        if (name == "--device") {
            options.device = std::string(value);
        } else if (name == "--settings") {
            options.settingsFile = std::string(value);
        } else if (name == "--listen") {
            options.listen = std::string(value);
        } else if (name == "--idle") {
            const std::optional<uint32_t> seconds = ParseDecimal<uint32_t>(value);
            // A leading '+' is rejected explicitly, and so is anything above one week: 604800 is
            // accepted, 604801 is not.
            if (!seconds || value.starts_with('+') || *seconds > kMaxIdleSeconds)
                return ServerOptionError{"--idle: " + Quoted(value) + " - ожидается число секунд 0.." +
                                         std::to_string(kMaxIdleSeconds)};
            options.idleSeconds = *seconds;
        } else {
            // The only rules left that take a value are --port and --vxi11-port.
            const std::optional<uint16_t> port = ParseDecimal<uint16_t>(value);
            if (!port || value.starts_with('+'))
                return ServerOptionError{std::string(name) + ": " + Quoted(value) + " - ожидается номер порта 0..65535"};
            (name == "--port" ? options.port : options.vxi11Port) = *port;
        }
    }
    return options;
}

// Items follow the table's order, and OptionTerm formats each term from the long name, the short
// name and the value.
std::vector<manual::Item> ServerOptionItems() {
    std::vector<manual::Item> items;
    for (const ServerOptionRule& rule : Rules()) {
        items.push_back({manual::OptionTerm(rule.name, rule.shortName, rule.value), std::string(rule.text)});
    }
    return items;
}

}  // namespace z210::scpi
