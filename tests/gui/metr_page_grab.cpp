// Not a test: a tool for looking at a page of Z210_Metr without a person at the screen. It shows
// the real window on the simulated devices with a fresh default settings file, waits for the first
// discovery and settings loading, switches to the page whose tab shows PAGE and saves a picture of
// the window. Usage: metr_page_grab OUT.png [PAGE]
#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include "Z210mainform.h"
#include "gui_wait.h"
#include "z210binding.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [PAGE]\n", argv[0]);
        return 2;
    }
    const std::string error = z210::BindApi();
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    QTemporaryDir settings;
    z210::TMainForm form;
    form.SettingsPath = settings.filePath(QStringLiteral("Z210_Metr.ini"));
    form.setWindowTitle(form.CaptionTemplate());
    form.show();

    bool started = false;
    QElapsedTimer timer;
    timer.start();
    z210::WaitUntil([&] {
        started = started || form.Flags.InitThreadRunning.load();
        return (started && !form.Flags.InitThreadRunning.load() && form.Flags.InitLaunchAllowed.load()) ||
               timer.elapsed() > 20000;
    });
    if (argc > 2) {
        const QString page = QString::fromLocal8Bit(argv[2]);
        for (int i = 0; i < form.MainLMDPageControl->count(); ++i)
            if (form.MainLMDPageControl->tabText(i) == page) form.MainLMDPageControl->setCurrentIndex(i);
        if (form.MainLMDPageControl->tabText(form.MainLMDPageControl->currentIndex()) != page) {
            std::fprintf(stderr, "no page %s\n", argv[2]);
            return 1;
        }
    }
    timer.restart();
    z210::WaitUntil([&] { return timer.elapsed() > 300; });
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
