#include "clock_options.h"

namespace z210clock {

ClockCommand CommandOf(std::optional<std::string_view> argument) {
    if (argument == "-h" || argument == "--help") return ClockCommand::Help;
    if (argument == "--version") return ClockCommand::Version;
    return ClockCommand::Run;
}

std::string_view UsageText() {
    return R"(Z210_Clock - контроль частоты тактовых импульсов АЦП на внешнем разъёме устройства типа Z-210.

  Z210_Clock [N]

  N            номер устройства в выведенном списке (по умолчанию, при N меньше 1 и при одном
               устройстве - первое, при N больше числа устройств - последнее)
  -h, --help   эта справка
  --version    версия программы

Сбор данных идёт до нажатия ESC (или Ctrl+C, SIGTERM); код завершения - 0, код ошибки библиотеки
или 128 + номер сигнала.
)";
}

std::string VersionText(const ProgramVersion& version) {
    return "Z210_Clock " + std::to_string(version.major) + "." + std::to_string(version.minor) + "\n";
}

int PrintText(z210::RecordOutput& out, std::string_view text, std::ostream& err) {
    const z210::WriteOutcome outcome = out.Write(text);
    if (outcome.end != z210::WriteEnd::Failed) return 0;
    err << "Z210_Clock: не могу записать в стандартный вывод (" << outcome.reason << ")\n";
    return 1;
}

}  // namespace z210clock
