// Not a test: a tool for looking at a page of Z210_Metr without a person at the screen. It shows
// the real window on the simulated devices with a fresh default settings file (or the settings of
// a UTF-8 text file, stored as the program stores them), waits for the first discovery and
// settings loading, switches to the page whose tab shows PAGE, with --run presses the start
// button and waits for a record (with --records N, until the «Графики» page holds N records), and
// saves a picture of the window. --size WxH resizes the window first; --hide 2,5,9 clears those
// inputs in the «Графики» channel chooser; --figure FIG.png saves the charts' figures through
// "Сохранить график..." as well (FIG_тренд.png, FIG_спектр.png). With --stopped it then stops the
// run and saves a second picture, and with --range CH=VOLTS it then sets input CH's range and saves
// a third.
// Usage: metr_page_grab OUT.png [PAGE] [--settings FILE] [--size WxH] [--hide LIST] [--figure FIG.png]
//        [--run [--records N] [--stopped OUT.png [--range CH=VOLTS OUT.png]]]
#include <QApplication>
#include <QComboBox>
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
#include "channel_chooser.h"
#include "decimal_text.h"
#include "file_dialog.h"
#include "plots_page.h"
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

// The value after option in args, both removed; empty when the option is not there.
QString TakeOption(QStringList& args, const QString& option) {
    const qsizetype at = args.indexOf(option);
    if (at < 0 || at + 1 >= args.size()) return {};
    const QString value = args[at + 1];
    args.remove(at, 2);
    return value;
}

// Lets the window paint what it shows now, then saves it.
bool Save(z210::TMainForm& form, const QString& path) {
    QElapsedTimer timer;
    timer.start();
    z210::WaitUntil([&] { return timer.elapsed() > 300; });
    if (form.grab().save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// "CH=VOLTS": input CH's range list set to the range of VOLTS; false when there is none such.
bool SetRange(z210::TMainForm& form, const QString& change) {
    const QStringList parts = change.split(QLatin1Char('='));
    if (parts.size() != 2) return false;
    const int channel = parts[0].toInt();
    const std::optional<double> volts = z210::ParseDecimal<double>(parts[1].toStdString());
    constexpr double kRanges[] = {10, 5, 2, 1, 0.5, 0.2};
    const auto range = std::find(std::begin(kRanges), std::end(kRanges), volts.value_or(-1));
    if (channel < 1 || channel > 32 || range == std::end(kRanges)) return false;
    z210::Probe(form).AdcFrames()[static_cast<size_t>(channel - 1)]->InputRangeLMDComboBox->setCurrentIndex(
        static_cast<int>(range - std::begin(kRanges)));
    return true;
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
    const QString settingsText = TakeOption(args, QStringLiteral("--settings"));
    const QStringList size = TakeOption(args, QStringLiteral("--size")).split(QLatin1Char('x'));
    const QString hide = TakeOption(args, QStringLiteral("--hide"));
    const QString figure = TakeOption(args, QStringLiteral("--figure"));
    const QString stoppedOut = TakeOption(args, QStringLiteral("--stopped"));
    QString rangeChange;
    QString rangeOut;
    if (const qsizetype at = args.indexOf(QStringLiteral("--range")); at >= 0 && at + 2 < args.size()) {
        rangeChange = args[at + 1];
        rangeOut = args[at + 2];
        args.remove(at, 3);
    }
    if (args.isEmpty() || (!stoppedOut.isEmpty() && !run) || (!rangeOut.isEmpty() && stoppedOut.isEmpty())) {
        std::fprintf(stderr,
                     "usage: %s OUT.png [PAGE] [--settings FILE] [--size WxH] [--hide LIST] [--figure FIG.png] "
                     "[--run [--records N] [--stopped OUT.png [--range CH=VOLTS OUT.png]]]\n",
                     argv[0]);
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
    if (size.size() == 2) form.resize(size[0].toInt(), size[1].toInt());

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
    z210::plots::PlotsPage& plots = z210::Probe(form).Plots();
    for (const QString& input : hide.split(QLatin1Char(','), Qt::SkipEmptyParts))
        for (size_t c = 0; c < plots.History().Layout().ChannelCount(); ++c)
            if (plots.History().Layout().Run().channels[c].channel + 1 == input.toInt()) plots.Chooser().SetShown(c, false);
    const bool saved = Save(form, args[0]);
    if (!figure.isEmpty()) {
        const z210::ScopedSaveFileChooser chooser([&figure](const z210::SaveFileRequest&) { return figure; });
        if (auto* save = plots.findChild<QPushButton*>(QStringLiteral("PlotsSaveChartButton"))) save->click();
    }
    if (run) {
        QPushButton* start = z210::Probe(form).StartMultimeterLMDSpeedButton();
        start->click();
        timer.restart();
        z210::WaitUntil([&] { return (z210::Probe(form).Flags().RunEnded.load() && !start->isChecked()) || timer.elapsed() > 20000; });
    }
    if (!saved || (!stoppedOut.isEmpty() && !Save(form, stoppedOut))) return 1;
    if (rangeOut.isEmpty()) return 0;
    if (!SetRange(form, rangeChange)) {
        std::fprintf(stderr, "no range change %s (CH=VOLTS: 1..32 = 10, 5, 2, 1, 0.5 or 0.2)\n", qPrintable(rangeChange));
        return 2;
    }
    return Save(form, rangeOut) ? 0 : 1;
}
