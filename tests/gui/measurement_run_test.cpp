// A multimeter run through the real window's start button on a noise-free simulated board: the
// values shown, a run refused without a channel, the calibration that reaches the device, the
// readings logged to a file and drawn on the «Графики» page.
// Device failures during a run: run_fault_sweep_test.cpp.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <string>

#include "decimal_text.h"
#include "eventually.h"
#include "file_dialog.h"
#include "instrument/log/csv_log.h"
#include "plots_page.h"
#include "window_on_bench.h"

namespace {

using Kind = z210sim::SignalTerm::Kind;
using z210test::Eventually;
using z210test::U;

// Four channels at 500 kHz: 125 kHz per channel; 0.1 s gives N = 16384 by the spectrum method.
constexpr double kFrameHz = 125000;
constexpr double kExactBinHz = 300 * kFrameHz / 16384;

z210sim::BenchSetup CleanBench() {
    z210sim::BenchSetup bench = z210sim::BenchOf(1, 0);
    z210sim::DeviceModel& board = bench.devices[0];
    board.inputs = {};
    board.inputs[0] = {{{Kind::Constant, 1.2345, 0, 0, 0}}};
    board.inputs[1] = {{{Kind::Sine, 1.5, kExactBinHz, 30, 0}}};
    board.inputs[2] = {{{Kind::Constant, -0.5, 0, 0, 0}, {Kind::Sine, 0.8, 1234.5, 0, 0}}};
    board.inputs[3] = {{{Kind::Constant, 0.25, 0, 0, 0}}};
    return bench;
}

// Channels 1 to 4 in common-ground mode: DC, AC, AC+DC and DC; the time key's "M" and "c" are Latin.
constexpr const char* kSettings =
    "[Устройство Z210]\n"
    "АЦП. Метод расчёта измеряемых величин=fft\n"
    "АЦП. Mаксимальное время сбора данных, c=0.1\n"
    "АЦП. Управление вводом данных=1\n"
    "АЦП. Управление режимом подключения каналов=0\n"
    "АЦП. Групповое управление каналами=0\n"
    "АЦП. Групповое управление типом измеряемого параметра=-1\n"
    "АЦП. Управление типом измеряемого параметра для канала 1=0\n"
    "АЦП. Управление типом измеряемого параметра для канала 2=1\n"
    "АЦП. Управление типом измеряемого параметра для канала 3=2\n"
    "АЦП. Управление типом измеряемого параметра для канала 4=0\n";

class MeasurementRun : public z210test::WindowOnBench {
protected:
    explicit MeasurementRun(z210sim::BenchSetup bench = CleanBench()) : WindowOnBench(std::move(bench)) {
        std::string text = kSettings;
        for (int channel = 5; channel <= 32; ++channel)
            text += "АЦП. Управление каналом " + std::to_string(channel) + "=0\n";
        WriteSettings(text.c_str());
    }
    z210::TZ210AdcChannelFrame* Panel(int channel) { return z210::Probe(form_).AdcFrames()[static_cast<size_t>(channel - 1)]; }
    static double Shown(const QLineEdit* edit) {
        return z210::ParseDecimal<double>(edit->text().toStdString()).value_or(std::nan(""));
    }
    bool RecordShown() { return !std::isnan(Shown(Panel(4)->Value1LMDEdit)); }
    void Start() { z210::Probe(form_).StartMultimeterLMDSpeedButton()->click(); }
    bool Idle() {
        return z210::Probe(form_).Flags().RunEnded.load() && z210::Probe(form_).StartMultimeterLMDSpeedButton()->text() == U("С   Т   А   Р   Т") &&
               !z210::Probe(form_).StartMultimeterLMDSpeedButton()->isChecked();
    }
};

TEST_F(MeasurementRun, TheStartButtonShowsEachChannelsValuesUntilTheNextClick) {
    ASSERT_TRUE(RunInit(true));
    Start();
    ASSERT_TRUE(Eventually([this] { return RecordShown(); }));
    EXPECT_EQ(z210::Probe(form_).StartMultimeterLMDSpeedButton()->text(), U("С   Т   О   П"));
    EXPECT_TRUE(dialogs_.empty());
    EXPECT_EQ(z210::Probe(form_).AcquisitionTimeLMDLabel()->text(), U("0.13"));  // 16384 samples at 125 kHz
    // mV and kHz with the default precision (2 decimals, frequencies 5).
    EXPECT_NEAR(Shown(Panel(1)->Value1LMDEdit), 1234.5, 0.011);
    EXPECT_EQ(Panel(1)->Value2LMDEdit->text(), U("--------"));
    EXPECT_NEAR(Shown(Panel(2)->Value1LMDEdit), 1500 / std::sqrt(2.0), 0.011);
    EXPECT_NEAR(Shown(Panel(2)->Value2LMDEdit), kExactBinHz / 1000, 1e-5);
    EXPECT_EQ(Panel(2)->Value2LabLMDLabel->text(), U("кГц"));
    EXPECT_NEAR(Shown(Panel(3)->Value1LMDEdit), 800 / std::sqrt(2.0), 0.1);  // off-bin: the window's leakage
    EXPECT_NEAR(Shown(Panel(3)->Value2LMDEdit), -500, 0.011);
    EXPECT_EQ(Panel(3)->Value2LabLMDLabel->text(), U("мВ"));

    Panel(4)->ChannelNumberLMDCheckBox->setChecked(false);  // a changed setting stops the run
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_EQ(z210::Probe(form_).AcquisitionTimeLMDLabel()->text(), U("----"));
    EXPECT_FALSE(z210::Probe(form_).AdcFlashLed()->Value());

    Start();  // a new run on the same device, without channel 4
    ASSERT_TRUE(Eventually([this] { return !std::isnan(Shown(Panel(1)->Value1LMDEdit)); }));
    EXPECT_EQ(Panel(4)->Value1LMDEdit->text(), U("--------"));
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_TRUE(dialogs_.empty());
}

TEST_F(MeasurementRun, NoCheckedChannelIsRefused) {
    ASSERT_TRUE(RunInit(true));
    for (int channel = 1; channel <= 4; ++channel) Panel(channel)->ChannelNumberLMDCheckBox->setChecked(false);
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].text, U("Необходимо выбрать не менне одного активного канала!"));
}

// The values are right only because the window's working coefficients reach the device: with
// identity pairs the board's factory errors show.
TEST_F(MeasurementRun, TheWorkingCoefficientsReachTheDevice) {
    ASSERT_TRUE(RunInit(true));
    for (auto& pair : z210::Probe(form_).Calibration().WorkingCoefs.AdcCodeCoef) pair = {0.0, 1.0};
    Start();
    ASSERT_TRUE(Eventually([this] { return RecordShown(); }));
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_GT(std::fabs(Shown(Panel(1)->Value1LMDEdit) - 1234.5), 1.0);
}

// Input 4 at 12 V on its 10 V range, input 1 well inside it.
z210sim::BenchSetup OverRangeBench() {
    z210sim::BenchSetup bench = CleanBench();
    bench.devices[0].inputs[3] = {{{Kind::Constant, 12.0, 0, 0, 0}}};
    return bench;
}

class OverRangeRun : public MeasurementRun {
protected:
    OverRangeRun() : MeasurementRun(OverRangeBench()) {}
};

// A clipped input keeps its number (the full scale) but shows it in red with a hint, for as long
// as it is over-range; an input within range keeps its look.
TEST_F(OverRangeRun, AnInputBeyondItsRangeIsMarkedWhileItsNumberStays) {
    ASSERT_TRUE(RunInit(true));
    Start();
    ASSERT_TRUE(Eventually([this] { return RecordShown(); }));
    EXPECT_NEAR(Shown(Panel(4)->Value1LMDEdit), 10000.0, 1.0);
    EXPECT_TRUE(Panel(4)->OverRangeShown());
    EXPECT_EQ(Panel(4)->Value1LMDEdit->toolTip(), U(z210::TZ210AdcChannelFrame::kOverRangeHint));
    EXPECT_TRUE(Panel(4)->Value1LMDEdit->styleSheet().contains(QStringLiteral("color: red")));
    EXPECT_FALSE(Panel(1)->OverRangeShown());
    EXPECT_FALSE(Panel(1)->Value1LMDEdit->toolTip().contains(U(z210::TZ210AdcChannelFrame::kOverRangeHint)));
    EXPECT_FALSE(Panel(1)->Value1LMDEdit->styleSheet().contains(QStringLiteral("color: red")));
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_TRUE(dialogs_.empty());
}

// The lines of a text file.
QStringList FileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Logging from the window: ticking the box asks for a file, each record appends the checked
// channels' lines after the log's header and the count follows; the file is appended to by the
// next run; a file that cannot be written stops logging with one message while the run goes on.
TEST_F(MeasurementRun, TheReadingsAreLoggedToTheChosenFileAndAFailureStopsOnlyTheLog) {
    ASSERT_TRUE(RunInit(true));
    z210::RecordLogPanel& log = z210::Probe(form_).RecordLog();
    const QString path = dir_.filePath(QStringLiteral("readings.csv"));
    QString chosen = path;
    int asked = 0;
    z210::ScopedSaveFileChooser chooser([&](const z210::SaveFileRequest&) {
        ++asked;
        return chosen;
    });
    log.LogBox()->click();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(log.LogBox()->isChecked());
    Start();
    ASSERT_TRUE(Eventually([&] { return FileLines(path).size() >= 9; }));  // the header and two records
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    QStringList lines = FileLines(path);
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0] + '\n', QString::fromStdString(z210::CsvHeader()));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1,"))) << lines[1].toStdString();
    const QStringList first = lines[1].split(',');
    ASSERT_EQ(first.size(), 17);
    EXPECT_EQ(first[2], QStringLiteral("1"));  // channel 1, DC
    EXPECT_NEAR(first[5].toDouble(), 1234.5, 0.01);
    EXPECT_EQ(first[8], QStringLiteral("ok"));
    EXPECT_EQ(first[11].toDouble(), kFrameHz / 1000);
    EXPECT_EQ(first[12], QStringLiteral("16384"));
    EXPECT_TRUE(lines[4].split(',')[2] == QStringLiteral("4"));  // four channels a record
    // The run column: the run's start in UTC, before its first record's end, on every line of it.
    const QString firstRun = first[16];
    EXPECT_EQ(firstRun.size(), 24) << firstRun.toStdString();
    EXPECT_LT(firstRun, first[9]);
    for (qsizetype i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].split(',')[16], firstRun) << i;
    const qsizetype loggedLines = lines.size() - 1;
    EXPECT_EQ(z210::Probe(form_).RecordLog().Panel()->findChild<QLabel*>(QStringLiteral("RecordLogLinesLMDLabel"))->text(),
              QStringLiteral("Строк: %1").arg(loggedLines));

    Start();  // a second run adds to the file, without a second header
    ASSERT_TRUE(Eventually([&] { return FileLines(path).size() > lines.size(); }));
    // Its records count from 1 again, under a run of their own.
    const QStringList appended = FileLines(path)[lines.size()].split(',');
    EXPECT_EQ(appended[0], QStringLiteral("1"));
    EXPECT_GT(appended[16], firstRun);
    // A full disk (every write fails) and a folder that is gone (the file does not open): one
    // message each, logging off, the run going on.
    const QString failing[] = {QStringLiteral("/dev/full"), dir_.filePath(QStringLiteral("gone/readings.csv"))};
    for (const QString& failingPath : failing) {
        chosen = failingPath;
        log.ChooseFileClicked();
        if (!log.LogBox()->isChecked()) log.LogBox()->click();
        const size_t messages = dialogs_.size();
        ASSERT_TRUE(Eventually([&] { return !log.LogBox()->isChecked(); })) << failingPath.toStdString();
        ASSERT_EQ(dialogs_.size(), messages + 1);
        EXPECT_TRUE(dialogs_.back().text.contains(failingPath)) << dialogs_.back().text.toStdString();
        const size_t records = z210::Probe(form_).Plots().History().Size();
        ASSERT_TRUE(Eventually([&] { return z210::Probe(form_).Plots().History().Size() >= records + 2; }));
        EXPECT_EQ(dialogs_.size(), messages + 1);
    }
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    lines = FileLines(path);
    EXPECT_EQ(lines.filter(QStringLiteral("record,")).size(), 1);
}

// The file field takes a typed path (Enter ends it), made absolute against the working folder, and
// logging writes there without asking for a file; an emptied field shows the file again.
TEST_F(MeasurementRun, ATypedPathIsTheLogFile) {
    ASSERT_TRUE(RunInit(true));
    z210::RecordLogPanel& log = z210::Probe(form_).RecordLog();
    int asked = 0;
    z210::ScopedSaveFileChooser chooser([&](const z210::SaveFileRequest&) {
        ++asked;
        return QString();
    });
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    const struct {
        QString typed;
        QString expected;
    } rows[] = {
        {dir_.filePath(QStringLiteral("typed.csv")), dir_.filePath(QStringLiteral("typed.csv"))},
        {QStringLiteral("  relative.csv "), QDir(dir_.path()).absoluteFilePath(QStringLiteral("relative.csv"))},
        {QString(), QDir(dir_.path()).absoluteFilePath(QStringLiteral("relative.csv"))},
    };
    for (const auto& row : rows) {
        log.FileEdit()->setFocus();
        log.FileEdit()->selectAll();
        QTest::keyClicks(log.FileEdit(), row.typed);
        if (row.typed.isEmpty()) QTest::keyClick(log.FileEdit(), Qt::Key_Delete);
        QTest::keyClick(log.FileEdit(), Qt::Key_Return);
        EXPECT_EQ(log.FilePath(), row.expected) << row.typed.toStdString();
        EXPECT_EQ(log.FileEdit()->text(), row.expected) << row.typed.toStdString();
    }
    QDir::setCurrent(previous);
    log.LogBox()->click();
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(log.LogBox()->isChecked());
    const QString path = rows[1].expected;
    Start();
    ASSERT_TRUE(Eventually([&] { return FileLines(path).size() >= 5; }));  // the header and a record
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    EXPECT_EQ(FileLines(path)[0] + '\n', QString::fromStdString(z210::CsvHeader()));
    EXPECT_FALSE(QFile::exists(rows[0].expected));
    EXPECT_TRUE(dialogs_.empty());
}

// The «Графики» page is fed by the run: the history holds every record of the checked channels
// with their statuses, and the chosen channel's spectrum peaks at its sine's frequency.
TEST_F(MeasurementRun, ThePlotsPageKeepsTheRunsReadingsAndTheChosenSpectrum) {
    ASSERT_TRUE(RunInit(true));
    z210::plots::PlotsPage& plots = z210::Probe(form_).Plots();
    EXPECT_TRUE(plots.isEnabled());
    form_.show();
    Start();
    ASSERT_TRUE(Eventually([&] { return plots.History().Size() >= 1; }));
    plots.SpectrumChannelPicked(1);  // the second of the run's channels: input 2, a sine
    const size_t hiddenUntil = plots.History().Size();
    ASSERT_TRUE(Eventually([&] { return plots.History().Size() >= hiddenUntil + 2; }));
    EXPECT_TRUE(plots.PeakText().isEmpty()) << "a hidden page costs no spectrum";
    z210::Probe(form_).MainLMDPageControl()->setCurrentWidget(&plots);
    EXPECT_FALSE(plots.PeakText().isEmpty()) << "the last record's spectrum, kept while hidden, shown at once";
    ASSERT_TRUE(Eventually([&] { return plots.History().Size() >= 3 && !plots.PeakText().isEmpty(); }));
    Start();
    ASSERT_TRUE(Eventually([this] { return Idle(); }));
    const z210::plots::TrendHistory& history = plots.History();
    ASSERT_EQ(history.Layout().ChannelCount(), 4u);
    EXPECT_EQ(history.Layout().Run().frameHz, kFrameHz);
    EXPECT_EQ(history.Layout().Run().samples, 16384u);
    const int dc = history.Layout().SeriesOf(0, z210::plots::ValueKind::Dc);
    ASSERT_GE(dc, 0);
    for (size_t record = 0; record < history.Size(); ++record)
        EXPECT_NEAR(history.Value(static_cast<size_t>(dc), record), 1.2345, 1e-5) << record;
    EXPECT_GT(history.Time(history.Size() - 1), history.Time(0));
    EXPECT_EQ(plots.SpectrumChannel(), 1);
    // A 1.5 V sine: 1.06 V RMS, 0.51 dBV.
    EXPECT_TRUE(plots.PeakText().startsWith(QStringLiteral("Пик: 2.288818 кГц, 0.51"))) << plots.PeakText().toStdString();
    EXPECT_TRUE(dialogs_.empty());
}

}  // namespace
