// The «Графики» page fed with synthetic records: the trend lines and the statistics table fill,
// a spike survives the reduction, the channel chooser hides and shows a line (and the scale
// follows the lines shown) for all 32 inputs, the value choice, "Сброс", the held scale, a chart
// with nothing to draw says why, the wheel zooms and a double click gives the range back, the
// spectrum kept while the page is hidden, and the exports through the seams.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineSeries>
#include <QListWidget>
#include <QScatterSeries>
#include <QWheelEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "dialog_recorder.h"
#include "file_dialog.h"
#include "adc/core/measurement.h"
#include "channel_chooser.h"
#include "plot_view.h"
#include "plots_page.h"
#include "spectrum_chart.h"
#include "statistics_text.h"
#include "trend_chart.h"

namespace {

using z210::Record;
using z210::ReadingStatus;
using z210::plots::PlotsPage;

// Channel 7 AC+DC, channel 1 DC, channel 3 AC by the spectrum method.
z210::RunDescription ThreeChannels() {
    z210::RunDescription run;
    run.method = z210::ComputationMethod::Fft;
    // The first field of each entry is the zero-based input, so 6 is the line named «Канал 7».
    // This order, not the inputs' numbers, sets the order of the lines, the chooser entries, the
    // statistics rows and the spectrum choices checked below.
    run.channels = {{6, 2, z210::kParameterAcDc}, {0, 0, z210::kParameterDc}, {2, 1, z210::kParameterAc}};
    // The serial is checked again among the words of the exported figure.
    run.serial = "21040517";
    return run;
}

// The readings in input order, as the multimeter page gives them.
Record RecordAt(size_t i) {
    // Records are 0.75 s apart, so record 199 sits at 149.25 s, which is 2.4875 min, and 20000
    // records span 15000 s, over four hours.
    const double t = 0.75 * static_cast<double>(i);
    Record record;
    record.stamp.seconds = t;
    // Input 1 gives a steady -1 V DC. Input 3 gives AC of 50, 60 and 70 mV in turn, with i % 3, at
    // 1000 Hz, and is over range on every tenth record (i = 9, 19, …), so 200 records hold 20 such
    // readings. Input 7 gives 200 mV AC and a DC near 0.5 V.
    record.readings = {{1, 10.0, z210::kParameterDc, -1.0, std::nullopt, std::nullopt, ReadingStatus::Ok},
                       {3, 5.0, z210::kParameterAc, std::nullopt, 0.05 + 0.01 * static_cast<double>(i % 3), 1000.0,
                        i % 10 == 9 ? ReadingStatus::OverRange : ReadingStatus::Ok},
                       {7, 2.0, z210::kParameterAcDc, 0.5 + 0.001 * std::sin(t), 0.2, std::nullopt, ReadingStatus::Ok}};
    return record;
}

// The reading of an input (from 1) in a record, to change it.
z210::Reading& InputOf(Record& record, int channel) {
    // Searches by the input's number as the readings carry it, counted from 1, unlike the run's
    // zero-based channels.
    const auto found = std::find_if(record.readings.begin(), record.readings.end(),
                                    [channel](const z210::Reading& r) { return r.channel == channel; });
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_NE(found, record.readings.end()) << "input " << channel;
    return *found;
}

class PlotsPageTest : public ::testing::Test {
protected:
    // The page is shown and exposed before the run starts, since records added while it is hidden
    // are not drawn until it is shown again.
    void SetUp() override {
        page.resize(1280, 720);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        // Every test starts from the three-channel fft run; tests that need another run call
        // StartRun again over it.
        page.StartRun(ThreeChannels());
    }

    void Feed(size_t count) {
        // The counter lives in the fixture, so record times go on from where the last call
        // stopped: Feed(20) followed by RecordAt(fed++) gives record 20 at 15 s.
        for (size_t i = 0; i < count; ++i) page.AddRecord(RecordAt(fed++));
    }

    template <class T>
    T* Child(const char* name) {
        // Looks the widget up by object name anywhere below the page; a missing name records a
        // failure and returns null rather than ending the test.
        T* child = page.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QChart* TrendChart() { return Child<QChartView>("PlotsTrendChartView")->chart(); }
    // Takes the first vertical axis; the cast yields null if that axis is not a QValueAxis.
    QValueAxis* ValueAxis() { return qobject_cast<QValueAxis*>(TrendChart()->axes(Qt::Vertical).front()); }

    std::vector<QString> LineNames() {
        std::vector<QString> names;
        // Names come in the chart's series order, which follows the run order of the channels
        // giving the chosen value.
        for (QAbstractSeries* series : TrendChart()->series()) names.push_back(series->name());
        return names;
    }

    // Clicks the check box of the chooser's entry with this text, where the list shows it.
    void ClickChooserEntry(const QString& text) {
        QListWidget* list = page.Chooser().List();
        // Exactly one entry must match; the exact match keeps «Канал 3» apart from «Канал 30» to
        // «Канал 32».
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        // Scrolling first matters with 32 entries, where most lie outside the viewport and their
        // rectangles would fall off-screen.
        list->scrollToItem(items.front());
        const QRect entry = list->visualItemRect(items.front());
        // The click lands 10 px in from the entry's left edge, where the check box is drawn, so it
        // toggles the entry as a user's click would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(entry.left() + 10, entry.center().y()));
    }

    PlotsPage page;
    size_t fed = 0;
};

TEST_F(PlotsPageTest, RecordsFillTheLinesOfTheChosenValueAndTheStatisticsTable) {
    Feed(200);
    // With this run AC is the value shown first.
    EXPECT_EQ(Child<QComboBox>("PlotsKindComboBox")->currentText(), QStringLiteral("AC"));
    EXPECT_EQ(LineNames(), (std::vector<QString>{QStringLiteral("Канал 7"), QStringLiteral("Канал 3")}))
        << "one line per channel that gives AC";
    // Series 0 is channel 7, the first of the run's AC channels.
    auto* ac7 = qobject_cast<QLineSeries*>(TrendChart()->series()[0]);
    ASSERT_GT(ac7->count(), 0);
    // However many records came in, the reduced line holds at most two points for each column.
    EXPECT_LE(static_cast<size_t>(ac7->count()), 2 * page.Trend().Columns());
    EXPECT_DOUBLE_EQ(ac7->at(ac7->count() - 1).y(), 200.0) << "0.2 V in mV";
    // The last record, i = 199, is at 149.25 s, past two minutes, so x is in minutes: 149.25 / 60
    // = 2.4875.
    EXPECT_DOUBLE_EQ(ac7->at(ac7->count() - 1).x(), 0.75 * 199 / 60) << "minutes beyond two minutes";
    EXPECT_EQ(TrendChart()->axes(Qt::Horizontal).front()->titleText(), QStringLiteral("Время, мин"));

    auto* table = Child<QTableView>("PlotsStatisticsTable");
    QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 5) << "7 DC, 7 AC, 1 DC, 3 AC, 3 frequency";
    for (int row = 0; row < model->rowCount(); ++row) {
        // Each cell must match what StatisticsCells formats from the page's own statistics with
        // its decimals, so the table and the formatter cannot drift apart.
        const z210::plots::StatisticsRow cells =
            z210::plots::StatisticsCells(page.Statistics(), static_cast<size_t>(row), page.Decimals());
        for (int column = 0; column < model->columnCount(); ++column)
            EXPECT_EQ(model->index(row, column).data().toString().toStdString(), cells[static_cast<size_t>(column)]);
    }
    // Row 3 is channel 3's AC, whose readings run from 0.05 to 0.07 V.
    EXPECT_EQ(model->index(3, 0).data().toString(), QStringLiteral("Канал 3"));
    EXPECT_EQ(model->index(3, 3).data().toString(), QStringLiteral("50.00")) << "minimum AC, mV, two decimals";
    EXPECT_EQ(model->index(3, 4).data().toString(), QStringLiteral("70.00")) << "maximum AC, mV";
    // Column 8 counts all 200 readings, over-range ones included; column 9 counts the 20 over
    // range, i = 9, 19, …, 199.
    EXPECT_EQ(model->index(3, 8).data().toString(), QStringLiteral("200"));
    EXPECT_EQ(model->index(3, 9).data().toString(), QStringLiteral("20")) << "over-range records";
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), QStringLiteral("СКО"));

    // Copy puts the StatisticsText of the same statistics on the clipboard.
    Child<QPushButton>("PlotsCopyButton")->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), z210::plots::StatisticsText(page.Statistics()));
}

TEST_F(PlotsPageTest, ASpikeInALongRunStaysOnTheLine) {
    // 20000 records force heavy reduction; two single-record spikes, one up and one down, must
    // both survive it.
    for (size_t i = 0; i < 20000; ++i) {
        Record record = RecordAt(i);
        if (i == 12345) InputOf(record, 7).acVolts = 9.0;  // one record of 9 V among 0.2 V
        if (i == 15000) InputOf(record, 7).acVolts = -3.0;
        page.AddRecord(record);
    }
    auto* ac7 = qobject_cast<QLineSeries*>(TrendChart()->series()[0]);
    // ASSERT, so the scan below only runs on a line that really was reduced.
    ASSERT_LE(static_cast<size_t>(ac7->count()), 2 * page.Trend().Columns());
    const QList<QPointF> points = ac7->points();
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // Exact values, 9 V and -3 V in mV: the spike's own reading is drawn, not something blended
    // with its neighbours.
    EXPECT_EQ(high->y(), 9000.0);
    EXPECT_EQ(low->y(), -3000.0);
    // The value axis widens to take in both spikes.
    EXPECT_GE(ValueAxis()->max(), 9000.0);
    EXPECT_LE(ValueAxis()->min(), -3000.0);
    EXPECT_EQ(TrendChart()->axes(Qt::Horizontal).front()->titleText(), QStringLiteral("Время, ч"))
        << "20000 records of 0.75 s";
}

TEST_F(PlotsPageTest, ALegendClickHidesALineAndTheScaleFollowsTheLinesShown) {
    Feed(20);
    // Continues after the twenty fed records, so the loud record is number 20, at 15 s.
    Record loud = RecordAt(fed++);
    InputOf(loud, 3).acVolts = 5.0;  // channel 3 far above channel 7
    page.AddRecord(loud);
    // 5 V on channel 3 is 5000 mV, far above channel 7's 200 mV.
    EXPECT_GE(ValueAxis()->max(), 5000.0);

    // Unticks channel 3; its line stays in the chart and is only hidden.
    ClickChooserEntry(QStringLiteral("Канал 3"));
    // Series 1 is channel 3, the second of the AC lines.
    QAbstractSeries* line3 = TrendChart()->series()[1];
    EXPECT_FALSE(line3->isVisible());
    // ChannelShown and Shown take the run index, which is 2 for channel 3.
    EXPECT_FALSE(page.Trend().ChannelShown(2));
    EXPECT_FALSE(page.Chooser().Shown(2)) << "the entry stays, cleared, to be ticked again";
    EXPECT_EQ(page.Chooser().Count(), 3u);
    // With channel 3 hidden, the axis drops back toward channel 7's 200 mV.
    EXPECT_LT(ValueAxis()->max(), 1000.0) << "scaled to channel 7 alone";

    // Index 2 of the value choice is frequency, which only channel 3 gives; the page's handler is
    // called directly as well.
    Child<QComboBox>("PlotsKindComboBox")->setCurrentIndex(2);
    page.KindChosen(2);
    EXPECT_EQ(LineNames(), std::vector<QString>{QStringLiteral("Канал 3")}) << "frequency";
    EXPECT_FALSE(TrendChart()->series()[0]->isVisible()) << "still hidden with another value";
    // Every line of the new value is hidden, so the chart shows the reason instead of drawing.
    EXPECT_EQ(page.Trend().GapText(), QStringLiteral("нет данных: все каналы скрыты"));

    // Ticking the entry again shows the line and clears the gap text.
    ClickChooserEntry(QStringLiteral("Канал 3"));
    EXPECT_TRUE(TrendChart()->series()[0]->isVisible());
    EXPECT_TRUE(page.Trend().GapText().isEmpty());
    // Channel 3's 1000 Hz is shown in kHz.
    EXPECT_EQ(ValueAxis()->titleText(), QStringLiteral("Частота, кГц"));
}

TEST_F(PlotsPageTest, All32ChannelsCanBeHiddenAndShownThroughTheChooser) {
    z210::RunDescription run;
    run.method = z210::ComputationMethod::Fft;
    // All 32 inputs measure DC in input order, so run index c is channel c + 1.
    for (int c = 0; c < 32; ++c) run.channels.push_back({c, 0, z210::kParameterDc});
    page.StartRun(run);
    for (size_t i = 0; i < 5; ++i) {
        Record record;
        record.stamp.seconds = static_cast<double>(i);
        for (int c = 0; c < 32; ++c)
            record.readings.push_back({c + 1, 10.0, z210::kParameterDc, 0.1 * c, std::nullopt, std::nullopt, ReadingStatus::Ok});
        page.AddRecord(record);
    }
    ASSERT_EQ(page.Chooser().Count(), 32u);
    ASSERT_EQ(TrendChart()->series().size(), 32);
    // Hides each channel in turn; each click must hit only its own entry while the list scrolls
    // down.
    for (int c = 0; c < 32; ++c) {
        const QString name = QStringLiteral("Канал %1").arg(c + 1);
        ClickChooserEntry(name);
        EXPECT_FALSE(page.Trend().ChannelShown(static_cast<size_t>(c))) << c + 1;
        EXPECT_FALSE(TrendChart()->series()[c]->isVisible()) << c + 1;
    }
    EXPECT_EQ(page.Trend().GapText(), QStringLiteral("нет данных: все каналы скрыты"));
    // Shows them again from the last one up, so the list scrolls back.
    for (int c = 31; c >= 0; --c) {
        ClickChooserEntry(QStringLiteral("Канал %1").arg(c + 1));
        EXPECT_TRUE(TrendChart()->series()[c]->isVisible()) << c + 1;
    }
    // The two buttons untick and then tick every entry at once.
    Child<QPushButton>("PlotsNoChannelsButton")->click();
    for (int c = 0; c < 32; ++c) EXPECT_FALSE(page.Trend().ChannelShown(static_cast<size_t>(c)));
    Child<QPushButton>("PlotsAllChannelsButton")->click();
    for (int c = 0; c < 32; ++c) EXPECT_TRUE(page.Trend().ChannelShown(static_cast<size_t>(c)));
    // With all lines shown again, the scale spans channel 1's 0 mV up to channel 32's 3100 mV.
    EXPECT_LE(ValueAxis()->min(), 0.0);
    EXPECT_GE(ValueAxis()->max(), 3100.0) << "channel 32 at 3.1 V counts again";
}

TEST_F(PlotsPageTest, AChartWithNothingToDrawSaysWhyInPlaceOfItsAxes) {
    z210::RunDescription dcOnly;
    dcOnly.method = z210::ComputationMethod::Fft;
    // One DC channel, input 5 (index 4).
    dcOnly.channels = {{4, 0, z210::kParameterDc}};
    page.StartRun(dcOnly);
    // Before any record arrives, the gap text gives that as the cause.
    EXPECT_EQ(page.Trend().GapText(), QStringLiteral("нет данных: записей ещё нет"));
    page.KindChosen(2);  // frequency, which no channel measures
    EXPECT_EQ(page.Trend().GapText(), QStringLiteral("нет данных: ни один канал не измеряет частоту"));
    // With nothing to draw, every axis is hidden rather than shown empty.
    for (QAbstractAxis* axis : TrendChart()->axes()) EXPECT_FALSE(axis->isVisible()) << "no empty axes";
    // Value 1 is DC.
    page.KindChosen(1);
    Record record;
    // A single DC reading is enough for the chart to draw and for its axes to come back.
    record.readings = {{5, 10.0, z210::kParameterDc, 1.0, std::nullopt, std::nullopt, ReadingStatus::Ok}};
    page.AddRecord(record);
    EXPECT_TRUE(page.Trend().GapText().isEmpty());
    for (QAbstractAxis* axis : TrendChart()->axes()) EXPECT_TRUE(axis->isVisible());
    // The spectrum still waits, because the record carries no spectrum for channel 5.
    EXPECT_EQ(page.SpectrumGap(), QStringLiteral("нет данных: записи со спектром канала 5 ещё нет"));
    // The same run under the sum method gives the spectrum a different reason.
    dcOnly.method = z210::ComputationMethod::Sum;
    page.StartRun(dcOnly);
    EXPECT_EQ(page.SpectrumGap(),
              QStringLiteral("нет данных: спектр строится только спектральным методом расчёта (fft)"));
}

TEST_F(PlotsPageTest, TheWheelZoomsAroundTheCursorADragPansAndADoubleClickGivesTheRangeBack) {
    Feed(40);
    z210::plots::PlotView* view = page.Trend().View();
    auto* time = qobject_cast<QValueAxis*>(TrendChart()->axes(Qt::Horizontal).front());
    const double min = time->min(), max = time->max();
    // Maps the plot area's centre from chart coordinates through the scene into the view widget;
    // the wheel, the move and the double click below all aim there.
    const QPointF centre = view->mapFromScene(TrendChart()->mapToScene(TrendChart()->plotArea().center()));
    // An angle delta of 240 is two notches of 120; two notches give 0.64 of the span, 0.8 each.
    QWheelEvent wheel(centre, view->mapToGlobal(centre), {}, QPoint(0, 240), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_TRUE(view->Zoomed());
    EXPECT_NEAR(time->max() - time->min(), (max - min) * 0.64, 1e-9) << "two notches in";
    // The centre moves by less than 1% of the span, because the cursor sits at the middle.
    EXPECT_NEAR((time->min() + time->max()) / 2, (min + max) / 2, (max - min) * 0.01) << "around the cursor";
    const double step = time->tickInterval();
    // NiceStep leaves a 1-2-5 step unchanged, so the tick interval must be its own fixed point.
    EXPECT_EQ(step, z210::plots::NiceStep(step)) << "ticks on a 1-2-5 step";
    const double zoomedMin = time->min();
    // Forty more records after zooming; the axis must keep the chosen range.
    Feed(40);
    EXPECT_EQ(time->min(), zoomedMin) << "records do not undo a zoom";
    const QList<QPointF> detail = qobject_cast<QLineSeries*>(TrendChart()->series()[0])->points();
    ASSERT_FALSE(detail.isEmpty());
    // 80 records span 59.25 s, under two minutes, so the axis is in seconds and a record's 0.75 s
    // is in axis units.
    const double record = 0.75;  // a record's time, in s
    for (const QPointF& p : detail) {
        // Points may lie at most one record, with 0.1% slack, beyond either edge of the zoomed
        // range.
        EXPECT_GE(p.x(), time->min() - record * 1.001) << "the range shown drawn in detail";
        EXPECT_LE(p.x(), time->max() + record * 1.001);
    }

    // Moving over the plot fills the readout with time and value.
    QTest::mouseMove(view->viewport(), centre.toPoint());
    EXPECT_FALSE(view->CursorText().isEmpty()) << "time and value under the cursor";
    // The value is in mV because AC is shown.
    EXPECT_TRUE(view->CursorText().contains(QStringLiteral("мВ"))) << view->CursorText().toStdString();

    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_FALSE(view->Zoomed());
    // A double click returns to the automatic range, which starts at the first record's 0 s.
    EXPECT_EQ(time->min(), 0.0) << "the automatic range from the first record";
}

TEST_F(PlotsPageTest, ChoosingDcDrawsTheDcChannels) {
    Feed(10);
    page.KindChosen(1);
    // Channels 7 and 1 give DC, in run order.
    EXPECT_EQ(LineNames(), (std::vector<QString>{QStringLiteral("Канал 7"), QStringLiteral("Канал 1")}));
    auto* dc1 = qobject_cast<QLineSeries*>(TrendChart()->series()[1]);
    // Ten records are fewer than the columns, so nothing is reduced.
    ASSERT_EQ(dc1->count(), 10) << "a column each while the run is short";
    // Channel 1's -1 V shown in mV.
    for (const QPointF& p : dc1->points()) EXPECT_EQ(p.y(), -1000.0);
}

TEST_F(PlotsPageTest, ARunWithoutTheValueDrawnSwitchesToOneItGives) {
    z210::RunDescription dcOnly;
    // The method is left at its default; only input 5, DC.
    dcOnly.channels = {{4, 0, z210::kParameterDc}};
    page.StartRun(dcOnly);
    // AC, shown by default, is not given by this run, so the choice moves to DC.
    EXPECT_EQ(Child<QComboBox>("PlotsKindComboBox")->currentText(), QStringLiteral("DC"));
    EXPECT_EQ(LineNames(), std::vector<QString>{QStringLiteral("Канал 5")});
    // DC is kept rather than reset to AC.
    page.StartRun(ThreeChannels());
    EXPECT_EQ(Child<QComboBox>("PlotsKindComboBox")->currentText(), QStringLiteral("DC")) << "DC is still given";
}

TEST_F(PlotsPageTest, ResetClearsTheHistoryAndTheStatistics) {
    Feed(30);
    Child<QPushButton>("PlotsResetButton")->click();
    EXPECT_EQ(page.History().Size(), 0u);
    // Index 0 is the first statistics row, channel 7 DC.
    EXPECT_EQ(page.Statistics().Of(0).Count(), 0u);
    EXPECT_EQ(qobject_cast<QLineSeries*>(TrendChart()->series()[0])->count(), 0);
    // Row 0's count cell shows 0.
    EXPECT_EQ(Child<QTableView>("PlotsStatisticsTable")->model()->index(0, 8).data().toString(), QStringLiteral("0"));
    Feed(5);
    EXPECT_EQ(page.Statistics().Of(0).Count(), 5u);
    // Record numbers run on through the reset: the fixture has fed 35 records, and the first one
    // kept is the 31st.
    EXPECT_EQ(page.History().FirstRecordNumber(), 31u);
}

TEST_F(PlotsPageTest, AHeldScaleStaysWhileTheValuesGrow) {
    Feed(10);
    // The automatic range for channel 7's 200 mV.
    const double max = ValueAxis()->max(), min = ValueAxis()->min();
    Child<QCheckBox>("PlotsHoldScaleCheckBox")->click();
    Record loud = RecordAt(fed++);
    // 50 V is 50000 mV, far outside the held range.
    InputOf(loud, 7).acVolts = 50.0;
    page.AddRecord(loud);
    EXPECT_EQ(ValueAxis()->max(), max);
    EXPECT_EQ(ValueAxis()->min(), min);
    // Unticking rescales at once, without waiting for a new record.
    Child<QCheckBox>("PlotsHoldScaleCheckBox")->click();
    EXPECT_GE(ValueAxis()->max(), 50000.0);
}

TEST_F(PlotsPageTest, RecordsWhileHiddenAreDrawnWhenThePageIsShown) {
    page.hide();
    Feed(40);
    // Records still reach the history and the statistics while the page is hidden; only the
    // drawing waits.
    EXPECT_EQ(qobject_cast<QLineSeries*>(TrendChart()->series()[0])->count(), 0) << "nothing drawn while hidden";
    page.show();
    // Showing the page draws what came in meanwhile.
    EXPECT_GT(qobject_cast<QLineSeries*>(TrendChart()->series()[0])->count(), 0);
    EXPECT_EQ(page.Statistics().Of(0).Count(), 40u);
}

// A transform of 1024 bins' worth as the analyser writes it (re at k, im at N/2 + k), one tone on
// bin 100.
std::shared_ptr<const z210::SpectrumSnapshot> KeptTransform(int channel) {
    auto kept = std::make_shared<z210::SpectrumSnapshot>();
    kept->channel = channel;
    kept->keepOnly = true;
    kept->binHz = 100.0;
    kept->windowGain = 0.5;
    kept->windowPower = 0.375;
    kept->halfWidth = 5;
    // 1024 values: real parts in 0 to 511, imaginary parts in 512 to 1023, all near zero.
    kept->transform.assign(1024, 1e-6);
    // One real part of 256 at bin 100: 256 / 512 gives magnitude 0.5, and 100 bins of 100 Hz put
    // the peak at 10 kHz.
    kept->transform[100] = 256.0;
    return kept;
}

TEST_F(PlotsPageTest, TheSpectrumKeptWhileHiddenIsCompletedAndDrawnWhenThePageIsShown) {
    std::vector<std::pair<int, bool>> told;
    // Records each call the page makes to report the spectrum channel and whether it is drawn.
    page.spectrumChannelChosen = [&](int channel, bool drawn) { told.emplace_back(channel, drawn); };
    page.hide();
    // Hiding reports channel 6 (channel 7) with drawn false.
    EXPECT_EQ(told.back(), std::make_pair(6, false)) << "hidden: keep the transform only";
    Record record = RecordAt(fed++);
    record.stamp.record = 7;
    // The kept transform rides on the record for channel 6.
    record.spectrum = KeptTransform(6);
    page.AddRecord(record);
    // The run ends before the page comes back, so the spectrum is completed from the last record
    // after the run.
    page.StopRun();
    EXPECT_FALSE(page.Spectrum().HasSpectrum()) << "nothing computed while hidden";
    page.show();
    // Showing the page again reports the same channel with drawn true.
    EXPECT_EQ(told.back(), std::make_pair(6, true));
    ASSERT_TRUE(page.Spectrum().HasSpectrum()) << "the last record's spectrum after the run";
    EXPECT_EQ(page.Spectrum().Spectrum().peak, 100);
    EXPECT_DOUBLE_EQ(page.Spectrum().Spectrum().magnitudes[100], 0.5) << "256 / (N/2)";
    // A single point marks the peak.
    ASSERT_EQ(page.Spectrum().Peak()->count(), 1);
    EXPECT_TRUE(page.SpectrumGap().isEmpty());
    // -4.77 dB is 10·log10(1/3).
    EXPECT_TRUE(page.PeakText().startsWith(QStringLiteral("Пик: 10 кГц, -4.77 дБВ")))
        << "the band's power over the window's, 1/3: " << page.PeakText().toStdString();
}

TEST_F(PlotsPageTest, ExportsTheChartAsPngAndTheHistoryAsCsv) {
    Feed(12);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<z210::SaveFileRequest> requests;
    QString answer;
    // Replaces the save dialog while chooser lives: each request is kept and the current answer is
    // returned, an empty answer meaning cancel.
    z210::ScopedSaveFileChooser chooser([&](const z210::SaveFileRequest& r) {
        requests.push_back(r);
        return answer;
    });
    // Records the message dialogs the page would show.
    z210test::DialogRecorder dialogs;

    answer = folder.filePath(QStringLiteral("chart.png"));
    // One save writes two files, the trend and the spectrum, named by adding a suffix to the
    // chosen name.
    Child<QPushButton>("PlotsSaveChartButton")->click();
    for (const char* name : {"chart_тренд.png", "chart_спектр.png"}) {
        const QImage image(folder.filePath(QString::fromUtf8(name)));
        ASSERT_FALSE(image.isNull()) << name;
        // At least 1600 px wide, more than the 1280 px page, so the image is drawn as a figure and
        // not grabbed from the screen.
        EXPECT_GE(image.width(), 1600) << name;
        EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255)) << "a white figure, not the page's widgets";
        EXPECT_EQ(image.pixel(image.width() - 3, image.height() - 3), qRgb(255, 255, 255));
    }
    answer = folder.filePath(QStringLiteral("chart.svg"));
    // The SVG choice; its trend figure is checked through its text.
    Child<QPushButton>("PlotsSaveChartButton")->click();
    QFile svg(folder.filePath(QStringLiteral("chart_тренд.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    // The figure's words, as its text elements hold them (a line of mixed scripts comes in runs).
    QString figure;
    // Captures the text between a tag's end and </text>; joining the runs rebuilds the figure's
    // words.
    const QRegularExpression textElement(QStringLiteral(">([^<]*)</text>"));
    for (const QRegularExpressionMatch& m : textElement.globalMatch(QString::fromUtf8(svg.readAll())))
        figure += m.captured(1);
    // The title, the serial, the method and one line for each AC channel with its range and value.
    for (const char* text : {"Тренд: AC, мВ", "серийный номер 21040517", "Метод: fft", "Канал 7: 2 В, AC+DC",
                             "Канал 3: 5 В, AC"})
        EXPECT_TRUE(figure.contains(QString::fromUtf8(text))) << text;
    // None of the page's control labels may appear in the figure.
    for (const char* control : {"Величина:", "Удерживать масштаб", "Спектр:", "Логарифмическая шкала", "Сохранить"})
        EXPECT_FALSE(figure.contains(QString::fromUtf8(control))) << "no control in a figure: " << control;

    answer = folder.filePath(QStringLiteral("history.csv"));
    Child<QPushButton>("PlotsSaveHistoryButton")->click();
    QFile csv(answer);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Splitting on '\n' leaves an empty piece after the final newline.
    const QList<QByteArray> lines = csv.readAll().split('\n');
    EXPECT_EQ(lines.size(), 1 + 12 * 3 + 1) << "the header, a line per record and channel, the last feed";
    // The first data line is record 1 at 0 s for channel 7: rows follow the run's order, not the
    // readings', which list input 1 first.
    EXPECT_TRUE(lines[1].startsWith("1,0.000000,7,")) << lines[1].toStdString();

    answer.clear();  // cancelled
    Child<QPushButton>("PlotsSaveHistoryButton")->click();
    // A path into folders that do not exist makes the write fail.
    answer = folder.filePath(QStringLiteral("no/such/folder/history.csv"));
    Child<QPushButton>("PlotsSaveHistoryButton")->click();

    // Five requests: PNG, SVG, CSV, the cancelled CSV and the failed CSV.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].filter, QStringLiteral("PNG (*.png);;SVG (*.svg)"));
    EXPECT_EQ(requests[2].filter, QStringLiteral("CSV (*.csv)"));
    // The cancel shows nothing.
    ASSERT_EQ(dialogs.dialogs.size(), 1u) << "only the failed save says so";
    EXPECT_EQ(dialogs.dialogs[0].kind, z210::DialogKind::Error);
    // The error names the path that could not be written.
    EXPECT_TRUE(dialogs.dialogs[0].text.endsWith(answer));
}

TEST_F(PlotsPageTest, WithTheSumMethodThePageSaysTheSpectrumMethodIsNeeded) {
    z210::RunDescription run = ThreeChannels();
    run.method = z210::ComputationMethod::Sum;
    page.StartRun(run);
    // Under the sum method the note shows and the spectrum choice is disabled.
    EXPECT_TRUE(Child<QWidget>("PlotsSpectrumNoteLabel")->isVisible());
    EXPECT_FALSE(Child<QComboBox>("PlotsSpectrumChannelComboBox")->isEnabled());
    // An fft run hides the note again.
    page.StartRun(ThreeChannels());
    EXPECT_FALSE(Child<QWidget>("PlotsSpectrumNoteLabel")->isVisible());
}

TEST_F(PlotsPageTest, TheSpectrumChoiceListsTheRunsChannelsAndTellsTheCoordinator) {
    std::vector<int> told;
    page.spectrumChannelChosen = [&](int channel, bool drawn) {
        EXPECT_TRUE(drawn) << "the page is shown";
        told.push_back(channel);
    };
    auto* box = Child<QComboBox>("PlotsSpectrumChannelComboBox");
    // One entry for each run channel, in run order.
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), QStringLiteral("Канал 3"));
    // The run's first channel, 6 (channel 7), is chosen at start.
    EXPECT_EQ(page.SpectrumChannel(), 6);
    // Picks entry 2, which is run channel 2 (channel 3).
    page.SpectrumChannelPicked(2);
    EXPECT_EQ(page.SpectrumChannel(), 2);
    z210::RunDescription other;
    other.method = z210::ComputationMethod::Fft;
    other.channels = {{2, 0, z210::kParameterAc}, {9, 0, z210::kParameterAc}};
    page.StartRun(other);
    EXPECT_EQ(page.SpectrumChannel(), 2) << "kept when the new run measures it";
    other.channels = {{9, 0, z210::kParameterAc}};
    page.StartRun(other);
    // The new run lacks 2, so the choice moves to 9, its only channel.
    EXPECT_EQ(page.SpectrumChannel(), 9);
    // Only changes are reported: the pick of 2 and the move to 9. Keeping 2 reports nothing, and
    // the run started in SetUp came before the callback was set.
    EXPECT_EQ(told, (std::vector<int>{2, 9}));
}

}  // namespace
