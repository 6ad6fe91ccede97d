// The «Графики» page fed with synthetic records: the trend lines and the statistics table fill,
// a spike survives the reduction, a legend click hides and shows a line (and the scale follows
// the lines shown), the value choice, "Сброс", the held scale, and the exports through the seams.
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
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "dialog_recorder.h"
#include "file_dialog.h"
#include "adc/core/measurement.h"
#include "plots_page.h"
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
    run.channels = {{6, 2, z210::kParameterAcDc}, {0, 0, z210::kParameterDc}, {2, 1, z210::kParameterAc}};
    return run;
}

// The readings in input order, as the multimeter page gives them.
Record RecordAt(size_t i) {
    const double t = 0.75 * static_cast<double>(i);
    Record record;
    record.stamp.seconds = t;
    record.readings = {{1, 10.0, z210::kParameterDc, -1.0, std::nullopt, std::nullopt, ReadingStatus::Ok},
                       {3, 5.0, z210::kParameterAc, std::nullopt, 0.05 + 0.01 * static_cast<double>(i % 3), 1000.0,
                        i % 10 == 9 ? ReadingStatus::OverRange : ReadingStatus::Ok},
                       {7, 2.0, z210::kParameterAcDc, 0.5 + 0.001 * std::sin(t), 0.2, std::nullopt, ReadingStatus::Ok}};
    return record;
}

// The reading of an input (from 1) in a record, to change it.
z210::Reading& InputOf(Record& record, int channel) {
    const auto found = std::find_if(record.readings.begin(), record.readings.end(),
                                    [channel](const z210::Reading& r) { return r.channel == channel; });
    EXPECT_NE(found, record.readings.end()) << "input " << channel;
    return *found;
}

class PlotsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.resize(1280, 720);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        page.StartRun(ThreeChannels());
    }

    void Feed(size_t count) {
        for (size_t i = 0; i < count; ++i) page.AddRecord(RecordAt(fed++));
    }

    template <class T>
    T* Child(const char* name) {
        T* child = page.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QChart* TrendChart() { return Child<QChartView>("PlotsTrendChartView")->chart(); }
    QValueAxis* ValueAxis() { return qobject_cast<QValueAxis*>(TrendChart()->axes(Qt::Vertical).front()); }

    std::vector<QString> LineNames() {
        std::vector<QString> names;
        for (QAbstractSeries* series : TrendChart()->series()) names.push_back(series->name());
        return names;
    }

    // Clicks the legend entry with this text, where the view shows it.
    void ClickLegendEntry(const QString& text) {
        QChartView* view = Child<QChartView>("PlotsTrendChartView");
        QCoreApplication::processEvents();
        for (QGraphicsItem* item : view->scene()->items()) {
            auto* label = dynamic_cast<QGraphicsTextItem*>(item);
            if (!label || label->toPlainText() != text || !label->isVisible()) continue;
            const QPoint at = view->mapFromScene(label->sceneBoundingRect().center());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        ADD_FAILURE() << "no legend entry " << text.toStdString();
    }

    PlotsPage page;
    size_t fed = 0;
};

TEST_F(PlotsPageTest, RecordsFillTheLinesOfTheChosenValueAndTheStatisticsTable) {
    Feed(200);
    EXPECT_EQ(Child<QComboBox>("PlotsKindComboBox")->currentText(), QStringLiteral("AC"));
    EXPECT_EQ(LineNames(), (std::vector<QString>{QStringLiteral("Канал 7"), QStringLiteral("Канал 3")}))
        << "one line per channel that gives AC";
    auto* ac7 = qobject_cast<QLineSeries*>(TrendChart()->series()[0]);
    ASSERT_GT(ac7->count(), 0);
    EXPECT_LE(static_cast<size_t>(ac7->count()), 2 * page.Trend().Columns());
    EXPECT_DOUBLE_EQ(ac7->at(ac7->count() - 1).y(), 200.0) << "0.2 V in mV";
    EXPECT_DOUBLE_EQ(ac7->at(ac7->count() - 1).x(), 0.75 * 199 / 60) << "minutes beyond two minutes";
    EXPECT_EQ(TrendChart()->axes(Qt::Horizontal).front()->titleText(), QStringLiteral("Время, мин"));

    auto* table = Child<QTableView>("PlotsStatisticsTable");
    QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 5) << "7 DC, 7 AC, 1 DC, 3 AC, 3 frequency";
    for (int row = 0; row < model->rowCount(); ++row) {
        const z210::plots::StatisticsRow cells = z210::plots::StatisticsCells(page.Statistics(), static_cast<size_t>(row));
        for (int column = 0; column < model->columnCount(); ++column)
            EXPECT_EQ(model->index(row, column).data().toString().toStdString(), cells[static_cast<size_t>(column)]);
    }
    EXPECT_EQ(model->index(3, 0).data().toString(), QStringLiteral("Канал 3"));
    EXPECT_EQ(model->index(3, 3).data().toString(), QStringLiteral("50")) << "minimum AC, mV";
    EXPECT_EQ(model->index(3, 4).data().toString(), QStringLiteral("70")) << "maximum AC, mV";
    EXPECT_EQ(model->index(3, 8).data().toString(), QStringLiteral("200"));
    EXPECT_EQ(model->index(3, 9).data().toString(), QStringLiteral("20")) << "over-range records";
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), QStringLiteral("СКО"));

    Child<QPushButton>("PlotsCopyButton")->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), z210::plots::StatisticsText(page.Statistics()));
}

TEST_F(PlotsPageTest, ASpikeInALongRunStaysOnTheLine) {
    for (size_t i = 0; i < 20000; ++i) {
        Record record = RecordAt(i);
        if (i == 12345) InputOf(record, 7).acVolts = 9.0;  // one record of 9 V among 0.2 V
        if (i == 15000) InputOf(record, 7).acVolts = -3.0;
        page.AddRecord(record);
    }
    auto* ac7 = qobject_cast<QLineSeries*>(TrendChart()->series()[0]);
    ASSERT_LE(static_cast<size_t>(ac7->count()), 2 * page.Trend().Columns());
    const QList<QPointF> points = ac7->points();
    const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                 [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    EXPECT_EQ(high->y(), 9000.0);
    EXPECT_EQ(low->y(), -3000.0);
    EXPECT_GE(ValueAxis()->max(), 9000.0);
    EXPECT_LE(ValueAxis()->min(), -3000.0);
    EXPECT_EQ(TrendChart()->axes(Qt::Horizontal).front()->titleText(), QStringLiteral("Время, ч"))
        << "20000 records of 0.75 s";
}

TEST_F(PlotsPageTest, ALegendClickHidesALineAndTheScaleFollowsTheLinesShown) {
    Feed(20);
    Record loud = RecordAt(fed++);
    InputOf(loud, 3).acVolts = 5.0;  // channel 3 far above channel 7
    page.AddRecord(loud);
    EXPECT_GE(ValueAxis()->max(), 5000.0);

    ClickLegendEntry(QStringLiteral("Канал 3"));
    QAbstractSeries* line3 = TrendChart()->series()[1];
    EXPECT_FALSE(line3->isVisible());
    EXPECT_FALSE(page.Trend().ChannelShown(2));
    EXPECT_TRUE(TrendChart()->legend()->markers(line3).front()->isVisible()) << "the entry stays, to be clicked again";
    EXPECT_LT(ValueAxis()->max(), 1000.0) << "scaled to channel 7 alone";

    Child<QComboBox>("PlotsKindComboBox")->setCurrentIndex(2);
    page.KindChosen(2);
    EXPECT_EQ(LineNames(), std::vector<QString>{QStringLiteral("Канал 3")}) << "frequency";
    EXPECT_FALSE(TrendChart()->series()[0]->isVisible()) << "still hidden with another value";

    ClickLegendEntry(QStringLiteral("Канал 3"));
    EXPECT_TRUE(TrendChart()->series()[0]->isVisible());
    EXPECT_EQ(ValueAxis()->titleText(), QStringLiteral("Частота, кГц"));
}

TEST_F(PlotsPageTest, ChoosingDcDrawsTheDcChannels) {
    Feed(10);
    page.KindChosen(1);
    EXPECT_EQ(LineNames(), (std::vector<QString>{QStringLiteral("Канал 7"), QStringLiteral("Канал 1")}));
    auto* dc1 = qobject_cast<QLineSeries*>(TrendChart()->series()[1]);
    ASSERT_EQ(dc1->count(), 10) << "a column each while the run is short";
    for (const QPointF& p : dc1->points()) EXPECT_EQ(p.y(), -1000.0);
}

TEST_F(PlotsPageTest, ARunWithoutTheValueDrawnSwitchesToOneItGives) {
    z210::RunDescription dcOnly;
    dcOnly.channels = {{4, 0, z210::kParameterDc}};
    page.StartRun(dcOnly);
    EXPECT_EQ(Child<QComboBox>("PlotsKindComboBox")->currentText(), QStringLiteral("DC"));
    EXPECT_EQ(LineNames(), std::vector<QString>{QStringLiteral("Канал 5")});
    page.StartRun(ThreeChannels());
    EXPECT_EQ(Child<QComboBox>("PlotsKindComboBox")->currentText(), QStringLiteral("DC")) << "DC is still given";
}

TEST_F(PlotsPageTest, ResetClearsTheHistoryAndTheStatistics) {
    Feed(30);
    Child<QPushButton>("PlotsResetButton")->click();
    EXPECT_EQ(page.History().Size(), 0u);
    EXPECT_EQ(page.Statistics().Of(0).Count(), 0u);
    EXPECT_EQ(qobject_cast<QLineSeries*>(TrendChart()->series()[0])->count(), 0);
    EXPECT_EQ(Child<QTableView>("PlotsStatisticsTable")->model()->index(0, 8).data().toString(), QStringLiteral("0"));
    Feed(5);
    EXPECT_EQ(page.Statistics().Of(0).Count(), 5u);
    EXPECT_EQ(page.History().FirstRecordNumber(), 31u);
}

TEST_F(PlotsPageTest, AHeldScaleStaysWhileTheValuesGrow) {
    Feed(10);
    const double max = ValueAxis()->max(), min = ValueAxis()->min();
    Child<QCheckBox>("PlotsHoldScaleCheckBox")->click();
    Record loud = RecordAt(fed++);
    InputOf(loud, 7).acVolts = 50.0;
    page.AddRecord(loud);
    EXPECT_EQ(ValueAxis()->max(), max);
    EXPECT_EQ(ValueAxis()->min(), min);
    Child<QCheckBox>("PlotsHoldScaleCheckBox")->click();
    EXPECT_GE(ValueAxis()->max(), 50000.0);
}

TEST_F(PlotsPageTest, RecordsWhileHiddenAreDrawnWhenThePageIsShown) {
    page.hide();
    Feed(40);
    EXPECT_EQ(qobject_cast<QLineSeries*>(TrendChart()->series()[0])->count(), 0) << "nothing drawn while hidden";
    page.show();
    EXPECT_GT(qobject_cast<QLineSeries*>(TrendChart()->series()[0])->count(), 0);
    EXPECT_EQ(page.Statistics().Of(0).Count(), 40u);
}

TEST_F(PlotsPageTest, ExportsTheChartAsPngAndTheHistoryAsCsv) {
    Feed(12);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<z210::SaveFileRequest> requests;
    QString answer;
    z210::ScopedSaveFileChooser chooser([&](const z210::SaveFileRequest& r) {
        requests.push_back(r);
        return answer;
    });
    z210test::DialogRecorder dialogs;

    answer = folder.filePath(QStringLiteral("chart.png"));
    Child<QPushButton>("PlotsSaveChartButton")->click();
    const QImage image(answer);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 600);

    answer = folder.filePath(QStringLiteral("history.csv"));
    Child<QPushButton>("PlotsSaveHistoryButton")->click();
    QFile csv(answer);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    EXPECT_EQ(lines.size(), 1 + 12 * 3 + 1) << "the header, a line per record and channel, the last feed";
    EXPECT_TRUE(lines[1].startsWith("1,0.000000,7,")) << lines[1].toStdString();

    answer.clear();  // cancelled
    Child<QPushButton>("PlotsSaveHistoryButton")->click();
    answer = folder.filePath(QStringLiteral("no/such/folder/history.csv"));
    Child<QPushButton>("PlotsSaveHistoryButton")->click();

    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].filter, QStringLiteral("PNG (*.png)"));
    EXPECT_EQ(requests[1].filter, QStringLiteral("CSV (*.csv)"));
    ASSERT_EQ(dialogs.dialogs.size(), 1u) << "only the failed save says so";
    EXPECT_EQ(dialogs.dialogs[0].kind, z210::DialogKind::Error);
    EXPECT_TRUE(dialogs.dialogs[0].text.endsWith(answer));
}

TEST_F(PlotsPageTest, WithTheSumMethodThePageSaysTheSpectrumMethodIsNeeded) {
    z210::RunDescription run = ThreeChannels();
    run.method = z210::ComputationMethod::Sum;
    page.StartRun(run);
    EXPECT_TRUE(Child<QWidget>("PlotsSpectrumNoteLabel")->isVisible());
    EXPECT_FALSE(Child<QComboBox>("PlotsSpectrumChannelComboBox")->isEnabled());
    page.StartRun(ThreeChannels());
    EXPECT_FALSE(Child<QWidget>("PlotsSpectrumNoteLabel")->isVisible());
}

TEST_F(PlotsPageTest, TheSpectrumChoiceListsTheRunsChannelsAndTellsTheCoordinator) {
    std::vector<int> told;
    page.spectrumChannelChosen = [&](int channel) { told.push_back(channel); };
    auto* box = Child<QComboBox>("PlotsSpectrumChannelComboBox");
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), QStringLiteral("Канал 3"));
    EXPECT_EQ(page.SpectrumChannel(), 6);
    page.SpectrumChannelPicked(2);
    EXPECT_EQ(page.SpectrumChannel(), 2);
    z210::RunDescription other;
    other.method = z210::ComputationMethod::Fft;
    other.channels = {{2, 0, z210::kParameterAc}, {9, 0, z210::kParameterAc}};
    page.StartRun(other);
    EXPECT_EQ(page.SpectrumChannel(), 2) << "kept when the new run measures it";
    other.channels = {{9, 0, z210::kParameterAc}};
    page.StartRun(other);
    EXPECT_EQ(page.SpectrumChannel(), 9);
    EXPECT_EQ(told, (std::vector<int>{2, 9}));
}

}  // namespace
