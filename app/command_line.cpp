#include "command_line.h"

#include "z210version.h"

namespace z210 {

InfoRequest FindInfoRequest(std::span<const std::string_view> args) {
    for (const std::string_view arg : args) {
        if (arg == "--version") return InfoRequest::Version;
        if (arg == "-h" || arg == "--help") return InfoRequest::Help;
    }
    return InfoRequest::None;
}

std::string VersionNumber() {
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." + std::to_string(kVersionPatch);
}

std::string VersionLine() { return "Z210_Metr " + VersionNumber(); }

std::string_view HelpText() {
    return R"(Мультиметр на 32 входа и генератор на 2 канала ЦАП для устройств Z210 (окно).

  Z210_Metr [ключи Qt, например -platform xcb]
  Z210_Metr --version
  Z210_Metr -h|--help

  --version    название и версия программы
  -h, --help   эта справка

Настройки - файл Z210_Metr.ini рядом с программой, если он там есть или эту папку можно
записать, иначе в $XDG_CONFIG_HOME/Z210_Metr/ (без XDG_CONFIG_HOME - в ~/.config/Z210_Metr/).
Устройства - через библиотеку из Z210_API_LIBRARY, без нее - имитированные устройства
(их стенд задает файл из Z210_SIM_CONFIG). Нужен экран не меньше 1280x768.
)";
}

std::string InfoText(InfoRequest request) {
    switch (request) {
        case InfoRequest::Version: return VersionLine() + "\n";
        case InfoRequest::Help: return std::string(HelpText());
        case InfoRequest::None: break;
    }
    return {};
}

}  // namespace z210
