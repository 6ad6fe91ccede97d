// The «Графики» page: the trend of the measured channels, the spectrum of one of them and the
// statistics of the readings, fed by the run coordinator with each record's results (never by
// reading other pages' widgets). It builds and owns its controls.
//
// Feed, on the GUI thread:
//   StartRun(run)        a run begins: its channels (physical number, range, type) and method;
//                        the history, statistics and spectrum start empty
//   AddRecord(record)    a record measured: its stamp and the readings of the inputs measured (a
//                        run channel without one counts as no signal); its spectrum when the run
//                        computed the chosen channel's
//   StopRun()            the run ended; what was drawn stays, to be looked at and exported
// SpectrumChannel() says which physical channel's spectrum the page shows (-1: none); the
// handler in spectrumChannelChosen hears which one it wants, none while the page is hidden.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "instrument/reading.h"
#include "series_layout.h"
#include "trend_history.h"
#include "trend_statistics.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace z210::plots {

class SpectrumChart;
class StatisticsModel;
class TrendChart;

class PlotsPage : public QWidget {
public:
    explicit PlotsPage(QWidget* parent = nullptr);
    ~PlotsPage() override;

    void StartRun(const RunDescription& run);
    void AddRecord(const Record& record);
    void StopRun();

    // The physical channel whose spectrum the page shows (-1: none).
    int SpectrumChannel() const { return spectrumChannel_; }
    // Called with the physical channel whose spectrum the page now wants: SpectrumChannel() while
    // the page is shown, -1 (none) while it is hidden, so that a hidden page costs no spectrum.
    std::function<void(int channel)> spectrumChannelChosen;
    bool Running() const { return running_; }
    const TrendHistory& History() const { return history_; }
    const TrendStatistics& Statistics() const { return statistics_; }
    TrendChart& Trend() const { return *trend_; }
    SpectrumChart& Spectrum() const { return *spectrum_; }
    // The text under the spectrum: the peak and its band, or nothing.
    QString PeakText() const;

    // The handlers of the page's controls.
    void KindChosen(int index);
    void HoldScaleClicked(bool hold);
    void ResetClicked();
    void SaveChartClicked();
    void SaveHistoryClicked();
    void CopyStatisticsClicked();
    void SpectrumChannelPicked(int index);
    void LogAxisClicked(bool log);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void ShowSpectrumChoice();
    void TellSpectrumChannel();
    // Draws what changed since the page was last drawn, when it is shown.
    void Redraw();

    RunDescription run_;
    SeriesLayout layout_;
    TrendHistory history_;
    TrendStatistics statistics_;
    bool running_ = false;
    bool stale_ = false;          // records came while the page was hidden
    bool spectrumStale_ = false;  // a spectrum came that is not drawn yet
    int spectrumChannel_ = -1;

    QComboBox* kindBox_ = nullptr;
    QCheckBox* holdBox_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* saveChartButton_ = nullptr;
    QPushButton* saveHistoryButton_ = nullptr;
    QWidget* charts_ = nullptr;
    std::unique_ptr<TrendChart> trend_;
    std::unique_ptr<SpectrumChart> spectrum_;
    QComboBox* spectrumChannelBox_ = nullptr;
    QCheckBox* logAxisBox_ = nullptr;
    QLabel* spectrumNote_ = nullptr;
    QLabel* peakLabel_ = nullptr;
    StatisticsModel* statisticsModel_ = nullptr;
    QTableView* statisticsTable_ = nullptr;
    QPushButton* copyButton_ = nullptr;
};

}  // namespace z210::plots
