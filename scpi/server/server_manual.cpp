// Z210_Scpi's manual: --help and the man page come from here, the options table and the command tree.
#include "scpi/commands/command_tree.h"
#include "scpi/server/server_options.h"
#include "z210version.h"

namespace z210::scpi {

namespace {

// Every header of the command tree with the forms it has; "#" of a numbered node shown as "[n]".
std::vector<manual::Item> CommandItems() {
    // One item per command tree entry, in the tree's order, each with a term and no description.
    std::vector<manual::Item> items;
    for (const TreeEntry& entry : CommandTree()) {
        std::string header;
        // Each '#' is replaced by "[n]", so a pattern "A#:B" becomes "A[n]:B".
        for (const char c : entry.pattern) header += c == '#' ? std::string("[n]") : std::string(1, c);
        // The term starts with the plain header only when the entry can be set.
        std::string term = entry.set ? header : std::string();
        // The query form is appended after ", " when a set form is already there. Both forms give
        // "X, X?", a query alone gives "X?", and neither gives an empty term.
        if (entry.query) term += (term.empty() ? "" : ", ") + header + "?";
        items.push_back({std::move(term), {}});
    }
    return items;
}

}  // namespace

// One structure feeds both --help and the man page: the name, a summary, the usage forms, the
// description paragraphs and the sections.
manual::Manual ServerManual() {
    // The command section is its two headings, an introduction about forms and numbering, and the
    // items built from the command tree.
    manual::Section commands{"Команды SCPI", "COMMANDS",
                             "Короткая и длинная форма (CONF или CONFIGURE, без учёта регистра), необязательные узлы "
                             "в скобках, [n] - номер выхода 1 или 2 (без номера - 1), \";\" между командами строки; "
                             "что делает каждая команда - в README программы (scpi/README.md):",
                             CommandItems()};
    // The exit codes listed at the end match those RunServer and Serve return: 1 for device or
    // port failures and 2 for command line or settings errors.
    return {
        "Z210_Scpi",
        "SCPI-сервер устройств Z210 для измерительных стоек",
        {"--help | --version | --help-man",
         "[--device N|SERIAL] [--settings FILE] [--listen ADDR] [--port N] [--vxi11-port N | --no-vxi11] [--idle S]"},
        {"Мультиметр и генератор устройства Z210 как прибор SCPI в сети: команды и ответы строками текста через "
         "TCP, как их шлют библиотеки VISA (pyvisa с pyvisa-py, ресурс TCPIP0::HOST::5025::SOCKET). Устройство "
         "открывается и настраивается при старте; набор - как в свежем файле Z210_Metr.ini или в файле --settings.",
         "Тот же прибор доступен по VXI-11 (ресурс TCPIP0::HOST::inst0::INSTR, как его открывают pyvisa-py и lxi): "
         "канал ядра VXI-11 на отдельном порту того же адреса, зарегистрированном в системном rpcbind (портмаппер "
         "на порту 111), пока сервер работает. Команды те же, что через порт --port; device_lock - та же блокировка, "
         "что SYSTem:LOCK, и клиенты VXI-11 считаются в те же 4 места. Без rpcbind канал работает, но клиенты, "
         "которые спрашивают порт у портмаппера, его не найдут.",
         "Журнал (подключения, ошибки) идёт в стандартный поток ошибок, с отметками времени. SIGINT, SIGTERM и "
         "SIGHUP останавливают измерение, выключают выходы ЦАП и закрывают устройство."},
        {
            manual::OptionsSection(ServerOptionItems()),
            std::move(commands),
            manual::ExamplesSection({
                {"Z210_Scpi", "Сервер на первом устройстве, только для этого компьютера (127.0.0.1:5025):"},
                {"Z210_Scpi --device 21040517 --listen 0.0.0.0 --port 5026",
                 "Устройство с серийным номером 21040517 для всей сети на порту 5026 (только в сети, где каждый "
                 "может управлять стендом):"},
                {"python3 -c 'import pyvisa; print(pyvisa.ResourceManager(\"@py\").open_resource("
                 "\"TCPIP0::127.0.0.1::5025::SOCKET\", read_termination=\"\\n\").query(\"*IDN?\"))'",
                 "Опрос прибора из pyvisa:"},
                {"lxi scpi -a 127.0.0.1 '*IDN?'", "Опрос по VXI-11 (порт найдёт rpcbind):"},
                {"python3 -c 'import pyvisa; print(pyvisa.ResourceManager(\"@py\").open_resource("
                 "\"TCPIP0::127.0.0.1::inst0::INSTR\").query(\"*IDN?\"))'",
                 "То же по VXI-11 из pyvisa:"},
            }),
            manual::EnvironmentSection(manual::DeviceLibraryEnvironment()),
            manual::FilesSection({
                {"Z210_Metr.ini", "файл настроек Z210_Metr в кодировке Windows-1251; читается только по --settings "
                 "и никогда не записывается"},
            }),
            manual::ExitStatusSection({
                {"0", "остановлен сигналом"},
                {"1", "ошибка устройства или порта"},
                {"2", "ошибка в командной строке или в файле настроек"},
            }),
        },
    };
}

// The manual is rebuilt on each call and rendered as plain help text.
std::string ServerUsageText() { return manual::HelpText(ServerManual()); }

// The same manual rendered as a man page, with the version text.
std::string ServerManPage() { return manual::ManPage(ServerManual(), kVersionText); }

}  // namespace z210::scpi
