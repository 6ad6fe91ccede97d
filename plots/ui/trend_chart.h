// The trend chart: one line per channel ("Канал 7") of the chosen value against the time since the
// run started, each kept reduced to min/max columns of the plot's width as records come, shown or
// hidden through the page's channel chooser, the value axis scaled to the visible lines unless held
// or zoomed, the time axis in s, min or h as the span grows, and a note in place of the axes when
// there is nothing to draw.
#pragma once

#include <vector>

#include "axis_scale.h"
#include "min_max_columns.h"
#include "series_layout.h"
#include "trend_decimator.h"
#include "trend_history.h"

class QChart;
class QLineSeries;
class QString;
class QValueAxis;
class QWidget;

namespace z210::plots {

class PlotView;

class TrendChart {
public:
    // Draws from the history, which must outlive it.
    TrendChart(const TrendHistory& history, QWidget* parent);
    TrendChart(const TrendChart&) = delete;
    TrendChart& operator=(const TrendChart&) = delete;

    PlotView* View() const { return view_; }
    QChart* Chart() const { return chart_; }
    ValueKind Kind() const { return kind_; }
    bool HoldScale() const { return hold_; }

    // The run's channels and the value to draw: a line for each channel that gives it, all shown.
    void Start(const SeriesLayout& layout, ValueKind kind);
    // Draws another value; its lines are rebuilt from the history, those hidden stay hidden.
    void SetKind(ValueKind kind);
    void SetHoldScale(bool hold) { hold_ = hold; }
    // The latest record of the history, taken into the lines' columns.
    void Append();
    // Every line rebuilt from the history (after a clearing, or for a new plot width).
    void Rebuild();
    // Hands the lines that changed to the chart and scales the axes (only when their round ranges
    // change); once per record while shown.
    void Refresh();
    // Shows or hides the line of a run channel, as its entry in the chooser does.
    void SetChannelShown(size_t channelIndex, bool shown);
    bool ChannelShown(size_t channelIndex) const;
    // "нет данных: " and why, while the chart has nothing to draw; else empty.
    QString GapText() const;
    // The line of a run channel, or null when it does not give the chosen value.
    QLineSeries* LineOf(size_t channelIndex) const;
    // Columns of the reduction: the plot area's width in pixels.
    size_t Columns() const { return columns_; }
    // The columns follow the plot's width (the lines rebuilt) when it changed by more than a
    // tenth; true when they did.
    bool FollowPlotWidth();

private:
    struct Line {
        size_t channelIndex = 0;
        size_t series = 0;  // the history's series
        QLineSeries* line = nullptr;
        TrendDecimator columns;
        bool dirty = true;  // the columns changed since the chart got the line
        double low = 0.0, high = 0.0;  // of the points the chart has, in the shown unit
        bool any = false;              // the chart's line has points
    };

    void MakeLines();
    void ShowGap();
    void DrawLine(Line& line, double secondsPerUnit, double scale);
    // Zoomed in: the lines shown drawn from the history over the time range shown, reduced to the
    // plot's columns there (one record beyond each end, so that they reach the edges).
    void DrawZoomed();
    void SetPoints(Line& line, double secondsPerUnit, double scale);
    void MarkAllDirty();

    const TrendHistory& history_;
    QChart* chart_;
    PlotView* view_;
    QValueAxis* timeAxis_;
    QValueAxis* valueAxis_;
    SeriesLayout layout_;
    ValueKind kind_ = ValueKind::Ac;
    bool hold_ = false;
    bool started_ = false;  // a run has started
    size_t columns_ = 1000;
    std::vector<Line> lines_;
    std::vector<bool> hidden_;  // per run channel
    std::vector<TrendPoint> scratch_;
    std::vector<TrendPoint> zoomScratch_;
    double zoomedUntil_ = 0.0;  // the end of the time range drawn in detail, in s
    bool zoomStale_ = false;    // zoomed in, the lines shown are to be drawn in detail again
    double first_ = 0.0, last_ = 0.0;  // the time span of the history drawn
    bool any_ = false;
    double secondsPerUnit_ = 1.0;  // of the time unit the lines were drawn in
    AxisScale timeScale_, valueScale_;
};

}  // namespace z210::plots
