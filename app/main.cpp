// Z210_Metr: answers --version and --help without a display; otherwise binds the device library,
// checks the screen and runs the main window.
#include <QApplication>
#include <QScreen>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "Z210mainform.h"
#include "command_line.h"
#include "dialogs.h"
#include "entry.h"
#include "z210binding.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const z210::InfoRequest request = z210::FindInfoRequest(arguments); request != z210::InfoRequest::None) {
        errno = 0;
        std::cout << z210::InfoText(request) << std::flush;
        if (std::cout) return 0;
        const int reason = errno;
        std::cerr << "Z210_Metr: не могу записать в стандартный вывод"
                  << (reason != 0 ? std::string(" (") + std::strerror(reason) + ")" : std::string()) << "\n";
        return 1;
    }
    QApplication application(argc, argv);
    return z210::RunEntry(QApplication::primaryScreen()->size(), [&application] {
        const std::string error = z210::BindApi();
        if (!error.empty())
            z210::ShowDialog({QStringLiteral("Z210_Metr"), QString::fromStdString(error), z210::DialogKind::Error,
                              z210::kButtonOk, {}});
        z210::TMainForm MainForm;
        MainForm.setWindowTitle(MainForm.CaptionTemplate());
        MainForm.show();
        application.exec();
    });
}
