/*
 * Maps the single command-line argument to a command, builds the Russian manual from which both
 * the help text and the man page are rendered, and writes an informational text to standard
 * output. CommandText picks the text for Help, Version or Manual and an empty one for Run;
 * PrintText then writes it and turns only a failed write into exit code 1.
 */
#include "clock_options.h"

#include "manual.h"
#include "z210version.h"

namespace z210clock {

ClockCommand CommandOf(std::optional<std::string_view> argument) {
    // An empty optional compares unequal to every literal, so a missing argument falls through to
    // Run.
    if (argument == "-h" || argument == "--help") return ClockCommand::Help;
    if (argument == "-V" || argument == "--version") return ClockCommand::Version;
    // The man page has only this long form.
    if (argument == "--help-man") return ClockCommand::Manual;
    // Any other text, numbers and unknown options alike, is a run with the argument read as a
    // device number.
    return ClockCommand::Run;
}

z210::manual::Manual ClockManual() {
    using z210::manual::Item;
    std::vector<Item> options{{"N", "номер устройства в выведенном списке (по умолчанию, при N меньше 1, при тексте, "
                                    "который не число, и при одном устройстве - первое, при N больше числа устройств - "
                                    "последнее)"}};
    // The information options come after N in the options section.
    for (Item& item : z210::manual::InformationOptions()) options.push_back(std::move(item));
    // The exit-status entries follow the shell's modulo 256: -14 + 256 = 242 and -1001 + 4 × 256 =
    // 23.
    return {
        "Z210_Clock",
        "консольная утилита для контроля частоты АЦП устройств Z210",
        {"[N]", "--help | --version | --help-man"},
        {"Выводит список устройств P-210 и U-210, открывает выбранное, показывает его описание, запускает сбор "
         "данных с трёх каналов на частоте 2 МГц и ведёт его, пока не нажата клавиша ESC: всё это время тактовые "
         "импульсы АЦП идут на внешний разъём устройства. Ctrl+C, SIGTERM и SIGHUP тоже останавливают потоки "
         "устройства, закрывают его и восстанавливают терминал."},
        {
            z210::manual::OptionsSection(std::move(options)),
            z210::manual::ExamplesSection({
                {"Z210_Clock", "Тактовые импульсы первого (или единственного) устройства:"},
                {"Z210_Clock 2", "Второго устройства в списке:"},
            }),
            z210::manual::EnvironmentSection(z210::manual::DeviceLibraryEnvironment()),
            z210::manual::FilesSection({{"нет", "утилита не читает и не пишет файлов"}}),
            z210::manual::ExitStatusSection({
                {"0", "чистая остановка, или устройств нет"},
                {"код ошибки", "код результата библиотеки устройств при неудаче (оболочка видит его по модулю 256, "
                               "например 242 для -14); -1001 (23), если библиотека не создала описатель устройства"},
                {"1", "ошибка загрузки библиотеки устройств или записи в стандартный вывод"},
                {"128 + N", "сигнал N остановил сбор данных"},
            }),
        },
    };
}

std::string UsageText() { return z210::manual::HelpText(ClockManual()); }

std::string VersionText(const ProgramVersion& version) {
    // For major 1 and minor 2 this gives "Z210_Clock 1.2" and a line feed.
    return "Z210_Clock " + std::to_string(version.major) + "." + std::to_string(version.minor) + "\n";
}

std::string CommandText(ClockCommand command, const ProgramVersion& version) {
    switch (command) {
        case ClockCommand::Help: return UsageText();
        case ClockCommand::Version: return VersionText(version);
        // The man page takes the library's kVersionText, not the version passed in.
        case ClockCommand::Manual: return z210::manual::ManPage(ClockManual(), z210::kVersionText);
        case ClockCommand::Run: break;
    }
    return {};
}

int PrintText(z210::RecordOutput& out, std::string_view text, std::ostream& err) {
    const z210::WriteOutcome outcome = out.Write(text);
    // Any end other than Failed returns 0.
    if (outcome.end != z210::WriteEnd::Failed) return 0;
    // The outcome's reason is shown in parentheses after the message.
    err << "Z210_Clock: не могу записать в стандартный вывод (" << outcome.reason << ")\n";
    return 1;
}

}  // namespace z210clock
