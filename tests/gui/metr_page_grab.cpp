// Not a test: a tool for looking at a page of Z210_Metr without a person at the screen. It shows
// the real window on the simulated devices with a fresh default settings file (or the settings of
// a UTF-8 text file, stored as the program stores them), waits for the first discovery and
// settings loading, switches to the page whose tab shows PAGE, with --run presses the start
// button and waits for a record (with --records N, until the «Графики» page holds N records), and
// saves a picture of the window.
// Usage: metr_page_grab OUT.png [PAGE] [--settings FILE] [--run [--records N]]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Z210mainform.h"
#include "main_form_probe.h"
#include "gui_wait.h"
#include "z210binding.h"

namespace {

// The UTF-8 text of the file as the program's settings file (Windows-1251).
bool CopySettings(const QString& from, const QString& to) {
    QFile source(from), target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) return false;
    QStringEncoder encoder("windows-1251");
    return target.write(encoder.encode(QString::fromUtf8(source.readAll()))) >= 0;
}

// A run has shown its first record: the first checked panel shows a number.
bool RecordShown(const z210::TMainForm& form) {
    for (const z210::TZ210AdcChannelFrame* panel : z210::Probe(form).AdcFrames()) {
        const QString text = panel->Value1LMDEdit->text();
        if (!text.isEmpty() && !text.contains(QLatin1String("--"))) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    const bool run = args.removeAll(QStringLiteral("--run")) > 0;
    size_t records = 1;
    if (const qsizetype at = args.indexOf(QStringLiteral("--records")); at >= 0 && at + 1 < args.size()) {
        records = std::max(args[at + 1].toULong(), 1ul);
        args.remove(at, 2);
    }
    QString settingsText;
    if (const qsizetype at = args.indexOf(QStringLiteral("--settings")); at >= 0 && at + 1 < args.size()) {
        settingsText = args[at + 1];
        args.remove(at, 2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: %s OUT.png [PAGE] [--settings FILE] [--run [--records N]]\n", argv[0]);
        return 2;
    }
    const std::string error = z210::BindApi();
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    QTemporaryDir settings;
    z210::TMainForm form;
    form.SetSettingsPath(settings.filePath(QStringLiteral("Z210_Metr.ini")));
    if (!settingsText.isEmpty() && !CopySettings(settingsText, form.SettingsFilePath())) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(settingsText));
        return 1;
    }
    form.setWindowTitle(form.CaptionTemplate());
    form.show();

    bool started = false;
    QElapsedTimer timer;
    timer.start();
    z210::WaitUntil([&] {
        started = started || z210::Probe(form).Flags().InitThreadRunning.load();
        return (started && !z210::Probe(form).Flags().InitThreadRunning.load() && z210::Probe(form).Flags().InitLaunchAllowed.load()) ||
               timer.elapsed() > 20000;
    });
    if (args.size() > 1) {
        const QString page = args[1];
        for (int i = 0; i < z210::Probe(form).MainLMDPageControl()->count(); ++i)
            if (z210::Probe(form).MainLMDPageControl()->tabText(i) == page) z210::Probe(form).MainLMDPageControl()->setCurrentIndex(i);
        if (z210::Probe(form).MainLMDPageControl()->tabText(z210::Probe(form).MainLMDPageControl()->currentIndex()) != page) {
            std::fprintf(stderr, "no page %s\n", qPrintable(page));
            return 1;
        }
    }
    if (run) {
        z210::Probe(form).StartMultimeterLMDSpeedButton()->click();
        timer.restart();
        z210::WaitUntil([&] {
            return (RecordShown(form) && z210::Probe(form).Plots().History().Size() >= records) || timer.elapsed() > 60000;
        });
    }
    timer.restart();
    z210::WaitUntil([&] { return timer.elapsed() > 300; });
    const bool saved = form.grab().save(args[0]);
    if (run) z210::Probe(form).StartMultimeterLMDSpeedButton()->click();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[0]));
        return 1;
    }
    return 0;
}
