// The page fed by runs on the simulated bench: a run's readings fill the trend and the table as
// the records come, and the spectrum of a record as the measurement windowed it shows its peak at
// the frequency the measurement found.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QAreaSeries>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <numbers>

#include "acquisition_fixture.h"
#include "plots_page.h"
#include "adc/run/record_processing.h"
#include "adc/core/record_sizing.h"
#include "adc/run/run_buffers.h"
#include "spectrum_chart.h"
#include "z210_ranges.h"

namespace z210test {
namespace {

using z210::plots::PlotsPage;

// Makes a run description from a setup: one entry per logical channel, in table order, with its
// physical input, range index and parameter type.
z210::RunDescription RunOf(const z210::AcquisitionSetup& setup) {
    z210::RunDescription run;
    run.method = setup.method;
    for (const z210::LogicalChannelEntry& entry : setup.channelTable) {
        const auto c = static_cast<size_t>(entry.physical);
        run.channels.push_back({static_cast<int>(c), setup.rangeIndex[c], setup.parType[c]});
    }
    return run;
}

// The record's readings of the run's channels as the multimeter page gives them.
z210::Record RecordOf(const z210::RunDescription& run, const z210::RecordValues& values, double seconds) {
    z210::Record record;
    record.stamp.seconds = seconds;
    // The readings depend on whether the run uses the spectrum method. ReadingOf numbers channels
    // from 1, while the values are indexed by physical input.
    const bool spectrumMethod = run.method == z210::ComputationMethod::Fft;
    for (const z210::RunChannel& c : run.channels)
        record.readings.push_back(z210::ReadingOf(c.channel + 1, z210::RangeVoltsOf(c.rangeIndex), c.parameterType,
                                                  spectrumMethod, values[static_cast<size_t>(c.channel)]));
    return record;
}

class PlotsOnTheBench : public AcquisitionBench {
protected:
    // The tests look the chart view and the table up by object name; the page is sized and shown,
    // and the test fails early if its window is never exposed.
    void SetUp() override {
        page.resize(1280, 720);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    PlotsPage page;
};

TEST_F(PlotsOnTheBench, ARunsRecordsFillTheTrendAndTheTable) {
    // Input 1 (index 0) holds a constant 1.5 V and input 5 a 2 V sine at 250 Hz; every other input
    // is silent.
    z210sim::DeviceModel board = z210sim::DefaultBoard(1);
    board.inputs = {};
    board.inputs[0] = {{{z210sim::SignalTerm::Kind::Constant, 1.5, 0, 0, 0}}};
    board.inputs[4] = {{{z210sim::SignalTerm::Kind::Sine, 2.0, 250.0, 0, 0}}};
    Install(board);
    z210::AcquisitionSetup setup =
        MakeSetup({{0, z210::kParameterDc, 0}, {4, z210::kParameterAc, 0}}, z210::ComputationMethod::Fft, 0.2);
    setup.adcCoefs = FactoryPairs();
    const z210::RunDescription run = RunOf(setup);
    page.StartRun(run);

    // Selects the run's inputs on the bench, then records six records. Each record goes to the
    // page as it arrives, timed at the records shown so far times 2048 samples over the frame
    // frequency.
    for (const auto& entry : setup.channelTable) selected_[entry.physical] = true;
    constexpr size_t kRecords = 6;
    RecordingView view(setup, terminated_, kRecords);
    view.onRecord = [&](size_t shown) {
        const double seconds = static_cast<double>(shown) * 2048 / kFrameFreq;
        page.AddRecord(RecordOf(run, view.records.back(), seconds));
    };
    RunWith(view);
    page.StopRun();
    ASSERT_TRUE(view.errors.empty()) << view.errors.front();
    ASSERT_EQ(view.records.size(), kRecords);

    QChart* trend = page.findChild<QChartView*>(QStringLiteral("PlotsTrendChartView"))->chart();
    ASSERT_EQ(trend->series().size(), 1) << "AC is drawn: input 5 alone gives it";
    auto* ac5 = qobject_cast<QLineSeries*>(trend->series().front());
    EXPECT_EQ(ac5->name(), QStringLiteral("Канал 5"));
    ASSERT_EQ(ac5->count(), static_cast<int>(kRecords));
    // A 2 V peak sine has an RMS of 2/√2 V, about 1414.2 mV, and every point must be within 1 mV
    // of that.
    for (const QPointF& p : ac5->points()) EXPECT_NEAR(p.y(), 2000.0 / std::sqrt(2.0), 1.0) << "RMS in mV";

    QAbstractItemModel* table = page.findChild<QTableView*>(QStringLiteral("PlotsStatisticsTable"))->model();
    ASSERT_EQ(table->rowCount(), 3) << "1 DC, 5 AC, 5 frequency";
    EXPECT_EQ(table->index(0, 0).data().toString(), QStringLiteral("Канал 1"));
    // Column 5 holds the mean: 1.5 V reads as 1500 mV and 250 Hz as 0.25 kHz. Column 8 holds the
    // count of records.
    EXPECT_NEAR(table->index(0, 5).data().toString().toDouble(), 1500.0, 0.05) << "mean DC, mV";
    EXPECT_NEAR(table->index(2, 5).data().toString().toDouble(), 0.25, 1e-5) << "mean frequency, kHz";
    EXPECT_EQ(table->index(1, 8).data().toString(), QString::number(kRecords));
    EXPECT_FALSE(page.Running());
}

// The known inputs of the bench (a DC level, whose readings' spread is nothing but rounding, a sine,
// a level on the 0.2 V range) by either method: every cell of the table is a plain number at the
// display's resolution, never in e-notation; a spread below the resolution reads 0.
TEST_F(PlotsOnTheBench, NoStatisticsCellIsInENotation) {
    // Both methods run on the same page, each starting a new run. terminated_ and adcStreamsReady_
    // are reset so the second run starts like the first.
    for (const z210::ComputationMethod method : {z210::ComputationMethod::Sum, z210::ComputationMethod::Fft}) {
        z210sim::DeviceModel board = z210sim::DefaultBoard(1);
        board.inputs = {};
        board.inputs[0] = {{{z210sim::SignalTerm::Kind::Constant, 1.5, 0, 0, 0}}};
        board.inputs[4] = {{{z210sim::SignalTerm::Kind::Sine, 2.0, 250.0, 0, 0}}};
        board.inputs[6] = {{{z210sim::SignalTerm::Kind::Constant, -0.123456, 0, 0, 0}}};
        Install(board);
        z210::AcquisitionSetup setup = MakeSetup(
            {{0, z210::kParameterDc, 0}, {4, z210::kParameterAc, 0}, {6, z210::kParameterDc, 5}}, method, 0.2);
        setup.adcCoefs = FactoryPairs();
        const z210::RunDescription run = RunOf(setup);
        page.StartRun(run);
        for (const auto& entry : setup.channelTable) selected_[entry.physical] = true;
        terminated_ = false;
        adcStreamsReady_ = false;
        constexpr size_t kRecords = 4;
        RecordingView view(setup, terminated_, kRecords);
        view.onRecord = [&](size_t shown) {
            page.AddRecord(RecordOf(run, view.records.back(), static_cast<double>(shown) * 2048 / kFrameFreq));
        };
        RunWith(view);
        page.StopRun();
        ASSERT_TRUE(view.errors.empty()) << view.errors.front();
        // Deselects every input so the next method's run selects only its own.
        for (auto& s : selected_) s = false;

        const std::string what = method == z210::ComputationMethod::Sum ? "sum" : "fft";
        QAbstractItemModel* table = page.findChild<QTableView*>(QStringLiteral("PlotsStatisticsTable"))->model();
        ASSERT_GE(table->rowCount(), 3) << what;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 2; column < table->columnCount(); ++column) {
                const QString cell = table->index(row, column).data().toString();
                EXPECT_FALSE(cell.contains(QLatin1Char('e'), Qt::CaseInsensitive) || cell.contains(QStringLiteral("nan")) ||
                             cell.contains(QStringLiteral("inf")))
                    << what << " row " << row << " column " << column << ": " << cell.toStdString();
            }
        EXPECT_EQ(table->index(0, 1).data().toString(), QStringLiteral("DC, мВ")) << what;
        EXPECT_EQ(table->index(0, 5).data().toString(), QStringLiteral("1500.00")) << what << ": two decimals";
        EXPECT_EQ(table->index(0, 6).data().toString(), QStringLiteral("0.0000")) << what << ": no spread";
        EXPECT_EQ(table->index(1, 1).data().toString(), QStringLiteral("AC, мВ")) << what;
        EXPECT_NEAR(table->index(1, 5).data().toString().toDouble(), 1414.21, 0.02) << what;
        const int last = table->rowCount() - 1;
        EXPECT_EQ(table->index(last, 0).data().toString(), QStringLiteral("Канал 7")) << what;
        // -0.123456 V is -123.456 mV; with two decimals on this range it reads -123.46.
        EXPECT_EQ(table->index(last, 5).data().toString(), QStringLiteral("-123.46")) << what << ": 0.2 V range, two decimals";
    }
}

// One record of a sine on input 3 measured by the spectrum method, its spectrum handed out.
struct MeasuredSine {
    z210::RecordValues values{};
    z210::SpectrumSnapshot spectrum;
    uint32_t samples = 0;

    // Fills one record of input 4 (index 3) with a 0.7 amplitude sine at phase 0.3, sampled at 20
    // kHz, and measures it by the spectrum method. keepOnly asks the snapshot to keep the
    // transform.
    explicit MeasuredSine(double hz, bool keepOnly = false) {
        constexpr double kFrame = 20000.0;
        z210::AcquisitionSetup setup;
        setup.method = z210::ComputationMethod::Fft;
        setup.lChannelOfChannel[3] = 0;
        setup.parType[3] = z210::kParameterAc;
        z210::ChannelSelection selected{};
        selected[3] = true;
        std::atomic<bool> terminated{false};
        // Sizes a 0.4 s record for one channel at a 20 kHz frame; samples is the count per
        // channel.
        const z210::RecordSize size = z210::SizeRecord(setup.method, 0.4, kFrame, 1);
        samples = size.samplesPerChannel;
        z210::RunBuffers buffers;
        EXPECT_TRUE(z210::MakeRunBuffers(size, terminated, buffers).Ok());
        for (uint32_t s = 0; s < samples; ++s) buffers.adcData[s] = 0.7 * std::sin(2 * std::numbers::pi * hz * s / kFrame + 0.3);
        spectrum.channel = 3;
        spectrum.keepOnly = keepOnly;
        // Passes the termination flag and the snapshot to fill; Done is the only outcome accepted.
        EXPECT_EQ(z210::MeasureRecord(setup, {samples, 1, kFrame}, buffers, selected, {&terminated, nullptr}, values,
                                      &spectrum),
                  z210::MeasureOutcome::Done);
    }
};

TEST_F(PlotsOnTheBench, TheSpectrumsPeakSitsAtTheMeasuredFrequency) {
    for (const double hz : {1234.5, 3000.0, 7777.7}) {
        const MeasuredSine sine(hz);
        ASSERT_TRUE(sine.spectrum.valid);
        z210::RunDescription run;
        run.method = z210::ComputationMethod::Fft;
        run.channels = {{3, 2, z210::kParameterAc}};
        page.StartRun(run);
        // The run's only channel, input index 3, must become the spectrum channel.
        ASSERT_EQ(page.SpectrumChannel(), 3);
        const z210::ChannelValues& v = sine.values[3];
        z210::Record record = RecordOf(run, sine.values, 0.4);
        record.spectrum = std::make_shared<const z210::SpectrumSnapshot>(sine.spectrum);
        page.AddRecord(record);

        const std::string what = std::to_string(hz) + " Hz";
        const double binKhz = sine.spectrum.binHz * 0.001;
        const double measuredKhz = v.frequency * 0.001;
        EXPECT_NEAR(measuredKhz, hz * 0.001, 1e-6) << what;
        // The peak, band and line checks must hold on both the linear and the logarithmic axis.
        for (const bool log : {false, true}) {
            page.LogAxisClicked(log);
            z210::plots::SpectrumChart& chart = page.Spectrum();
            ASSERT_EQ(chart.Peak()->count(), 1) << what;
            const QPointF peak = chart.Peak()->at(0);
            EXPECT_NEAR(peak.x(), measuredKhz, 1e-9) << what << ": the peak is read as the meter measures it";
            // An amplitude of 0.7 gives an RMS of 0.7/√2, about 0.495 V, which is about -6.1 dBV.
            EXPECT_NEAR(peak.y(), 20 * std::log10(0.7 / std::sqrt(2.0)), 0.01) << what << ": the sine's RMS level";
            const QList<QPointF> band = chart.Band()->upperSeries()->points();
            ASSERT_EQ(band.size(), 2) << what;
            EXPECT_LT(band[0].x(), measuredKhz) << what;
            EXPECT_GT(band[1].x(), measuredKhz) << what;
            const QList<QPointF> line = chart.Line()->points();
            const auto highest = std::max_element(line.begin(), line.end(),
                                                  [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
            ASSERT_NE(highest, line.end()) << what;
            // The bin width in kHz is binHz times 0.001, and the line's highest point must lie
            // within one bin of the peak.
            EXPECT_NEAR(highest->x(), peak.x(), binKhz) << what << ": the drawn line's highest point is the peak's bin";
            EXPECT_GE(peak.y(), highest->y()) << what << ": the band holds at least its highest bin";
            // At most half the sample count of points is drawn.
            EXPECT_LE(static_cast<size_t>(line.size()), static_cast<size_t>(sine.samples / 2)) << what;
        }
        // Returns to the linear axis, since the page is reused for the next frequency.
        page.LogAxisClicked(false);
        EXPECT_TRUE(page.PeakText().startsWith(QStringLiteral("Пик: "))) << what;
    }
}

// Asked to keep only, the measurement copies the channel's transform and computes no magnitude;
// completed later, it is the very spectrum the measurement would have drawn.
TEST_F(PlotsOnTheBench, AKeptTransformCompletesToTheSpectrumDrawnAtOnce) {
    for (const double hz : {1234.5, 7777.7}) {
        // The same sine is measured twice: once drawn at once, and once with only the transform
        // kept.
        const MeasuredSine drawn(hz), kept(hz, true);
        ASSERT_TRUE(drawn.spectrum.valid);
        ASSERT_TRUE(kept.spectrum.Kept());
        EXPECT_TRUE(kept.spectrum.magnitudes.empty()) << "nothing computed for a hidden display";
        // The kept transform has one entry per sample of the record.
        EXPECT_EQ(kept.spectrum.transform.size(), kept.samples);
        EXPECT_EQ(kept.values[3].frequency, drawn.values[3].frequency) << "the readings are the same";
        z210::SpectrumSnapshot completed = kept.spectrum;
        // Completion clears the transform and must give magnitudes, peak, band and bin width
        // exactly equal to the drawn snapshot's.
        z210::CompleteSpectrum(completed);
        ASSERT_TRUE(completed.valid);
        EXPECT_TRUE(completed.transform.empty());
        EXPECT_EQ(completed.magnitudes, drawn.spectrum.magnitudes);
        EXPECT_EQ(completed.peak, drawn.spectrum.peak);
        EXPECT_EQ(completed.bandFirst, drawn.spectrum.bandFirst);
        EXPECT_EQ(completed.bandLast, drawn.spectrum.bandLast);
        EXPECT_EQ(completed.binHz, drawn.spectrum.binHz);
    }
}

}  // namespace
}  // namespace z210test
