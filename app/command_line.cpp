/*
 * Handles the program's command line before any window exists. A static table of Qt options serves
 * both the argument check and the manual, so the help lists exactly what the parser accepts.
 * FindInfoRequest looks for the information options. CommandLineProblem is meant for a command
 * line without them, where it walks the arguments and lets each Qt option take its value. InfoText
 * turns a request into version, help or man-page text built from MetrManual.
 */
#include "command_line.h"

#include <algorithm>
#include <vector>

#include "z210version.h"

namespace z210 {

namespace {

// One of Qt's options that Z210_Metr hands on to Qt.
struct QtOption {
    std::string_view name;
    // value is only the placeholder shown in the manual. A non-empty value also tells the parser
    // to consume the next argument.
    std::string_view value;  // empty: none
    std::string_view text;
};

// The function-local static is built on first use and then shared, so iterators taken from
// separate calls belong to the same vector.
const std::vector<QtOption>& QtOptions() {
    static const std::vector<QtOption> options{
        {"-platform", "NAME[:OPTIONS]", "модуль платформы Qt: xcb (X11), wayland, offscreen (без экрана) и другие"},
        {"-platformpluginpath", "PATH", "папка модулей платформы Qt"},
        {"-platformtheme", "NAME", "тема платформы Qt"},
        {"-plugin", "NAME", "дополнительный модуль ввода Qt"},
        {"-display", "DISPLAY", "экран X11 (вместо переменной DISPLAY)"},
        {"-geometry", "GEOMETRY", "то же, что -qwindowgeometry (X11)"},
        {"-qwindowgeometry", "GEOMETRY", "размер и место главного окна, например 1280x768+0+0"},
        {"-qwindowtitle", "TITLE", "заголовок главного окна"},
        {"-qwindowicon", "FILE", "значок главного окна"},
        {"-reverse", "", "расположение элементов справа налево"},
        {"-session", "ID", "восстановить сеанс рабочего стола"},
        {"-style", "STYLE", "стиль элементов окна Qt, например Fusion"},
        {"-stylesheet", "FILE", "таблица стилей Qt"},
        {"-widgetcount", "", "при выходе вывести число оставшихся элементов окна"},
    };
    return options;
}

// Qt reads its options with one dash or two.
const QtOption* QtOptionOf(std::string_view arg) {
    // Dropping one dash maps "--platform" to "-platform", since the table holds single-dash names.
    // "---platform" still matches nothing.
    if (arg.starts_with("--")) arg.remove_prefix(1);
    const auto found = std::find_if(QtOptions().begin(), QtOptions().end(), [arg](const QtOption& o) { return o.name == arg; });
    return found == QtOptions().end() ? nullptr : &*found;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

// Returns the first information option in argument order, so "--help --version" gives Help. Values
// of Qt options are scanned too: "-qwindowtitle --help" gives Help.
InfoRequest FindInfoRequest(std::span<const std::string_view> args) {
    for (const std::string_view arg : args) {
        if (arg == "-V" || arg == "--version") return InfoRequest::Version;
        if (arg == "-h" || arg == "--help") return InfoRequest::Help;
        if (arg == "--help-man") return InfoRequest::Manual;
    }
    return InfoRequest::None;
}

// The information options are not in the table, so this reports "--help" as unknown. For that
// reason FindInfoRequest has to be checked first. A bare word gets the extra-argument message, and
// anything starting with '-' gets the unknown-option message.
std::optional<std::string> CommandLineProblem(std::span<const std::string_view> args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const QtOption* option = QtOptionOf(args[i]);
        if (!option) {
            if (!args[i].starts_with('-')) return "лишний аргумент " + Quoted(args[i]) + " (ключи: --help)";
            return "неизвестный ключ " + Quoted(args[i]) + " (ключи: --help)";
        }
        // For {"-platform","offscreen"}, i moves to 1 here and the loop's increment ends the scan
        // with no problem. For {"-platform"} alone, i becomes 1, which equals the size, and args[i
        // - 1] names the option in the message.
        if (!option->value.empty() && ++i == args.size()) return std::string(args[i - 1]) + ": нет значения";
    }
    return std::nullopt;
}

std::string VersionNumber() { return kVersionText; }

std::string VersionLine() { return "Z210_Metr " + VersionNumber(); }

manual::Manual MetrManual() {
    std::vector<manual::Item> options = manual::InformationOptions();
    manual::Section qt{"Ключи Qt", "QT OPTIONS", "Передаются библиотеке Qt (с одним дефисом или с двумя):", {}};
    // The Qt section is filled from the same table the parser uses, in table order.
    for (const QtOption& option : QtOptions())
        qt.items.push_back({manual::OptionTerm(option.name, {}, option.value), std::string(option.text)});
    std::vector<manual::Item> environment = manual::DeviceLibraryEnvironment();
    environment.push_back({"XDG_CONFIG_HOME", "папка настроек пользователя (без неё - ~/.config)"});
    environment.push_back({"DISPLAY, WAYLAND_DISPLAY", "экран рабочего стола; без него окно не открыть"});
    return {
        "Z210_Metr",
        "мультиметр на 32 входа и генератор на 2 канала ЦАП для устройств Z210",
        {"[ключи Qt]", "--help | --version | --help-man"},
        {"Окно прибора: страница «Мультиметр» измеряет постоянную и переменную составляющие и частоту на 32 входах "
         "(или 16 дифференциальных), страница «Генератор» выводит постоянный уровень или синус на два выхода ЦАП, "
         "страница «Графики» рисует ход показаний, спектр и статистику. При старте программа находит устройства, "
         "открывает сохранённое в настройках (или первое) и настраивает его. Нужен экран не меньше 1280x768.",
         "Ключи --version, --help и --help-man отвечают без экрана."},
        {
            manual::OptionsSection(std::move(options)),
            std::move(qt),
            manual::ExamplesSection({
                {"Z210_Metr", "Окно на имитированных устройствах (без Z210_API_LIBRARY):"},
                {"Z210_API_LIBRARY=/opt/z210/libz210api.so Z210_Metr", "Окно с библиотекой устройств производителя:"},
                {"Z210_Metr --help | tail -n 1", "Какой файл настроек программа возьмёт:"},
            }),
            manual::EnvironmentSection(std::move(environment)),
            manual::FilesSection({
                {"$XDG_CONFIG_HOME/Z210_Metr/Z210_Metr.ini",
                 "файл настроек установленной программы (запущенной из PREFIX/bin, рядом с которой установлено "
                 "PREFIX/share/applications), для каждого пользователя свой, и для root тоже; без XDG_CONFIG_HOME - "
                 "~/.config/Z210_Metr/Z210_Metr.ini. Файл рядом с установленной программой не читается."},
                {"Z210_Metr.ini рядом с программой",
                 "файл настроек программы из папки сборки или из своей папки (переносная копия); если его нет и "
                 "папку нельзя записать - файл пользователя, как выше. Файл в кодировке Windows-1251; строки, "
                 "добавленные вручную, сохраняются."},
            }),
            manual::ExitStatusSection({
                {"0", "окно закрыто (также после сообщения о малом экране)"},
                {"1", "справку не удалось записать в стандартный вывод"},
                {"2", "неизвестный ключ или лишний аргумент"},
            }),
        },
    };
}

std::string HelpText(const std::string& settingsPath) {
    // The settings path is appended as the final line, which is what the "tail -n 1" example in
    // the manual reads.
    return manual::HelpText(MetrManual()) + "\nФайл настроек сейчас: " + settingsPath + "\n";
}

std::string InfoText(InfoRequest request, const std::string& settingsPath) {
    switch (request) {
        case InfoRequest::Version: return VersionLine() + "\n";
        case InfoRequest::Help: return HelpText(settingsPath);
        case InfoRequest::Manual: return manual::ManPage(MetrManual(), VersionNumber());
        case InfoRequest::None: break;
    }
    // None breaks out of the switch and yields an empty string.
    return {};
}

}  // namespace z210
