// The «Графики» page: the trend of the measured channels, the spectrum of one of them and the
// statistics of the readings, fed by the run coordinator with each record's results (never by
// reading other pages' widgets). It builds and owns its controls.
//
// Feed, on the GUI thread:
//   StartRun(run)        a run begins: its channels (physical number, range, type) and method;
//                        the history, statistics and spectrum start empty
//   AddRecord(record)    a record measured: its stamp and the readings of the inputs measured (a
//                        run channel without one counts as no signal); its spectrum (or, while the
//                        page is hidden, only the transform kept for it) when the run took the
//                        chosen channel's
//   StopRun()            the run ended; what was drawn stays, to be looked at and exported
// SpectrumChannel() says which physical channel's spectrum the page shows (-1: none); the
// handler in spectrumChannelChosen hears which one it wants and whether it is drawn now (shown)
// or only kept (hidden: the acquisition then copies the transform and computes nothing; the page
// completes the last one when it is shown). SetDisplayDecimals gives the statistics the
// multimeter's resolution.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include "display_decimals.h"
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

class ChannelChooser;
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
    // Called with the physical channel whose spectrum the page now wants (SpectrumChannel()) and
    // whether it is drawn now: true while the page is shown, false while it is hidden, so that a
    // hidden page costs no spectrum but a copy of the transform.
    std::function<void(int channel, bool drawn)> spectrumChannelChosen;
    // The decimals the multimeter shows per range and value, for the statistics.
    void SetDisplayDecimals(const DisplayDecimals& decimals);
    const DisplayDecimals& Decimals() const { return decimals_; }
    bool Running() const { return running_; }
    const TrendHistory& History() const { return history_; }
    const TrendStatistics& Statistics() const { return statistics_; }
    TrendChart& Trend() const { return *trend_; }
    SpectrumChart& Spectrum() const { return *spectrum_; }
    ChannelChooser& Chooser() const { return *chooser_; }
    // "нет данных: " and why, while the spectrum chart has nothing to draw; else empty.
    QString SpectrumGap() const;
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
    void ShowSpectrumGap();
    void ChannelShownChanged(size_t channelIndex, bool shown);
    void ShowChooserState();
    // The lines and channels of the figures.
    QStringList FigureHead(const QString& when) const;
    bool SaveTrendFigure(const QString& path) const;
    bool SaveSpectrumFigure(const QString& path) const;
    // Draws what changed since the page was last drawn, when it is shown.
    void Redraw();

    RunDescription run_;
    SeriesLayout layout_;
    TrendHistory history_;
    TrendStatistics statistics_;
    DisplayDecimals decimals_;
    bool started_ = false;  // a run has started since the page was made
    bool running_ = false;
    bool stale_ = false;          // records came while the page was hidden
    bool spectrumStale_ = false;  // a spectrum came that is not drawn yet
    int spectrumChannel_ = -1;
    // The last spectrum taken while hidden, still a transform, completed when it is drawn.
    std::shared_ptr<const SpectrumSnapshot> keptSpectrum_;
    RecordStamp spectrumStamp_;  // the record the spectrum shown (or kept) is of

    QComboBox* kindBox_ = nullptr;
    QCheckBox* holdBox_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* saveChartButton_ = nullptr;
    QPushButton* saveHistoryButton_ = nullptr;
    std::unique_ptr<TrendChart> trend_;
    ChannelChooser* chooser_ = nullptr;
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
