// Z210_Metr: answers --version, --help and --help-man without a display and refuses an unknown
// option; otherwise binds the device library, checks the screen and runs the main window.
#include <QApplication>
#include <QCoreApplication>
#include <QScreen>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Z210mainform.h"
#include "command_line.h"
#include "dialogs.h"
#include "entry.h"
#include "settings_place.h"
#include "z210binding.h"

int main(int argc, char* argv[]) {
    // Skips argv[0], the program path; with no options the vector is empty.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const z210::InfoRequest request = z210::FindInfoRequest(arguments); request != z210::InfoRequest::None) {
        std::string settingsPath;
        if (request == z210::InfoRequest::Help) {
            // The QCoreApplication exists only inside this block, long enough for the settings
            // path, which needs the program's folder.
            const QCoreApplication core(argc, argv);  // the program's folder, without a display
            settingsPath = z210::MetrSettingsFilePath(z210::settings::FolderCreation::Leave).toStdString();
        }
        // errno is cleared so that a failed write reports only a reason set by this write; zero
        // prints no parenthesised reason.
        errno = 0;
        std::cout << z210::InfoText(request, settingsPath) << std::flush;
        // Exit 0 when the text reached standard output, otherwise 1.
        if (std::cout) return 0;
        const int reason = errno;
        std::cerr << "Z210_Metr: не могу записать в стандартный вывод"
                  << (reason != 0 ? std::string(" (") + std::strerror(reason) + ")" : std::string()) << "\n";
        return 1;
    }
    if (const std::optional<std::string> problem = z210::CommandLineProblem(arguments)) {
        std::cerr << "Z210_Metr: " << *problem << "\n";
        // Exit 2 for a rejected option, before any QApplication exists, so no display is needed.
        return 2;
    }
    QApplication application(argc, argv);
    return z210::RunEntry(QApplication::primaryScreen()->size(), [&application] {
        // A binding error is shown, but the main window still opens.
        const std::string error = z210::BindApi();
        if (!error.empty())
            z210::ShowDialog({QStringLiteral("Z210_Metr"), QString::fromStdString(error), z210::DialogKind::Error,
                              z210::kButtonOk, {}});
        z210::TMainForm MainForm;
        MainForm.setWindowTitle(MainForm.CaptionTemplate());
        MainForm.show();
        // exec's result is dropped; RunEntry returns 0 in every case.
        application.exec();
    });
}
