// Z210_Metr: binds the device library, checks the screen and runs the main window.
#include <QApplication>
#include <QScreen>

#include "Z210mainform.h"
#include "dialogs.h"
#include "entry.h"
#include "z210binding.h"

int main(int argc, char* argv[]) {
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
