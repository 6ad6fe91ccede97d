/*
 * Plots one kind of value of each run channel against time. Start and SetKind build one line per
 * channel that has a series of the kind, then refill each line's column reduction from the whole
 * history. Append feeds in only the newest record and marks the lines whose reduction changed.
 * Refresh redraws the marked lines, picks the time unit from the run's span and fits the axes
 * unless zoomed or held. While zoomed, DrawZoomed reduces only the records in view, read straight
 * from the history, and the history must hold a record before Append is called for it.
 */
#include "trend_chart.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

#include "channel_colour.h"
#include "no_data.h"
#include "plot_columns.h"
#include "plot_view.h"
#include "statistics_text.h"
#include "time_unit.h"

namespace z210::plots {

namespace {

// The length is passed because a string_view need not end in a terminator.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString AxisTitle(std::string_view name, std::string_view unit) { return Utf8(name) + QStringLiteral(", ") + Utf8(unit); }

}  // namespace

TrendChart::TrendChart(const TrendHistory& history, QWidget* parent)
    : history_(history),
      chart_(new QChart), view_(new PlotView(chart_, parent)), timeAxis_(new QValueAxis), valueAxis_(new QValueAxis) {
    chart_->setMargins(QMargins(4, 4, 4, 4));
    chart_->legend()->hide();  // the page's channel chooser stands in its place
    for (QValueAxis* axis : {timeAxis_, valueAxis_}) {
        axis->setLabelFormat(QStringLiteral("%g"));
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0.0);
        axis->setTickInterval(1.0);
    }
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);
    timeAxis_->setTitleText(AxisTitle("Время", ChooseTimeUnit(0).name));
    timeAxis_->setRange(0, 1);
    valueAxis_->setRange(0, 1);
    valueAxis_->setTitleText(AxisTitle(LabelOf(kind_).name, LabelOf(kind_).unit));
    QObject::connect(chart_, &QChart::plotAreaChanged, view_, [this] {
        // FollowPlotWidth has already rebuilt the reductions when it returns true, and only then
        // is a redraw needed.
        if (FollowPlotWidth()) Refresh();
    });
    view_->unzoomed = [this] {
        // Clearing the cached scales makes Refresh set both axes again even when they are
        // unchanged from before the zoom.
        timeScale_ = valueScale_ = AxisScale{};
        MarkAllDirty();
        Refresh();
    };
    view_->zoomed = [this] { DrawZoomed(); };
    view_->describe = [this](QPointF value) {
        return QStringLiteral("%1 %2; %3 %4")
            .arg(QString::fromStdString(NumberText(value.x())), Utf8(ChooseTimeUnit(any_ ? last_ - first_ : 0.0).name),
                 QString::fromStdString(NumberText(value.y())), Utf8(LabelOf(kind_).unit));
    };
    ShowGap();
}

void TrendChart::Start(const SeriesLayout& layout, ValueKind kind) {
    layout_ = layout;
    started_ = true;
    // Every channel is shown again at the start of a run.
    hidden_.assign(layout.ChannelCount(), false);
    view_->Unzoom();
    timeScale_ = valueScale_ = AxisScale{};
    SetKind(kind);
}

void TrendChart::SetKind(ValueKind kind) {
    kind_ = kind;
    view_->Unzoom();  // the value axis had the other value's range
    valueScale_ = timeScale_ = AxisScale{};
    valueAxis_->setTitleText(AxisTitle(LabelOf(kind).name, LabelOf(kind).unit));
    MakeLines();
    Rebuild();
}

void TrendChart::MakeLines() {
    // removeAllSeries deletes the series, so the old pointers in lines_ are dropped right after.
    chart_->removeAllSeries();
    lines_.clear();
    for (size_t c = 0; c < layout_.ChannelCount(); ++c) {
        const int series = layout_.SeriesOf(c, kind_);
        // A channel without a series of this kind gets no line, so lines are found by
        // channelIndex, never by position.
        if (series < 0) continue;
        Line line{c, static_cast<size_t>(series), new QLineSeries, TrendDecimator(columns_)};
        const int channel = layout_.Run().channels[c].channel;
        line.line->setName(QString::fromStdString(ChannelName(channel)));
        QPen pen(ChannelColour(channel));
        pen.setWidth(1);
        line.line->setPen(pen);
        chart_->addSeries(line.line);
        line.line->attachAxis(timeAxis_);
        line.line->attachAxis(valueAxis_);
        lines_.push_back(std::move(line));
    }
    // Visibility comes from hidden_, so a change of kind keeps the channels the user hid.
    for (Line& line : lines_) line.line->setVisible(!hidden_[line.channelIndex]);
}

void TrendChart::SetChannelShown(size_t channelIndex, bool shown) {
    if (channelIndex >= hidden_.size()) return;
    hidden_[channelIndex] = !shown;
    for (Line& line : lines_) {
        if (line.channelIndex != channelIndex) continue;
        line.line->setVisible(shown);
        line.dirty = true;
        // A zoomed view is marked stale, so the line just shown is drawn for the zoomed range too.
        zoomStale_ = true;
    }
    Refresh();
}

bool TrendChart::ChannelShown(size_t channelIndex) const {
    return channelIndex < hidden_.size() && !hidden_[channelIndex];
}

QLineSeries* TrendChart::LineOf(size_t channelIndex) const {
    for (const Line& line : lines_)
        if (line.channelIndex == channelIndex) return line.line;
    return nullptr;
}

void TrendChart::Append() {
    if (history_.Size() == 0) return;
    const size_t record = history_.Size() - 1;
    const double t = history_.Time(record);
    for (Line& line : lines_)
        if (line.columns.Add({t, history_.Value(line.series, record)})) line.dirty = true;
    if (!any_) first_ = t;
    last_ = t;
    any_ = true;
}

void TrendChart::MarkAllDirty() {
    zoomStale_ = true;
    for (Line& line : lines_) line.dirty = true;
}

// Used on a new kind or a new column count: each reduction restarts at the current width and takes
// every record again.
void TrendChart::Rebuild() {
    MarkAllDirty();
    for (Line& line : lines_) {
        line.columns.Reset(columns_);
        for (size_t i = 0; i < history_.Size(); ++i) line.columns.Add({history_.Time(i), history_.Value(line.series, i)});
    }
    any_ = history_.Size() > 0;
    if (any_) {
        first_ = history_.Time(0);
        last_ = history_.Time(history_.Size() - 1);
    }
}

bool TrendChart::FollowPlotWidth() {
    const size_t columns = PlotColumns(chart_->plotArea().width(), columns_);
    if (columns == columns_) return false;
    columns_ = columns;
    Rebuild();
    return true;
}

// scratch_ is reused to avoid a new allocation for each line.
void TrendChart::DrawLine(Line& line, double secondsPerUnit, double scale) {
    scratch_.clear();
    line.columns.AppendPoints(scratch_);
    SetPoints(line, secondsPerUnit, scale);
}

void TrendChart::SetPoints(Line& line, double secondsPerUnit, double scale) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(scratch_.size()));
    // A line with no points keeps its old low and high, and Refresh skips them because of this
    // flag.
    line.any = !scratch_.empty();
    for (const TrendPoint& p : scratch_) {
        const double v = p.v * scale;
        line.low = points.isEmpty() ? v : std::min(line.low, v);
        line.high = points.isEmpty() ? v : std::max(line.high, v);
        // Values are scaled to the kind's display unit and times divided into the chosen time
        // unit.
        points.append(QPointF(p.t / secondsPerUnit, v));
    }
    line.line->replace(points);
    line.dirty = false;
}

void TrendChart::DrawZoomed() {
    // Axis values are in the display unit and turned back into seconds; zoomedUntil_ lets Refresh
    // see new records landing inside the view.
    const double from = timeAxis_->min() * secondsPerUnit_, to = timeAxis_->max() * secondsPerUnit_;
    zoomedUntil_ = to;
    zoomStale_ = false;
    const size_t size = history_.Size();
    if (size == 0 || !(to > from)) return;
    // The records from one before `from` to one after `to` (the times grow with the records).
    const auto firstAfter = [this, size](double t) {
        size_t low = 0, high = size;
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (history_.Time(middle) > t)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    const size_t atFrom = firstAfter(from);
    const size_t first = atFrom > 0 ? atFrom - 1 : 0;
    // For a view from 1.5 to 2.5 over times 0–3: atFrom is 2 so first is 1, and last is min(4, 3 +
    // 1) = 4, so records 1 to 3 are taken and the line reaches both edges.
    const size_t last = std::min(size, firstAfter(to) + 1);
    const double t0 = history_.Time(first), t1 = history_.Time(last - 1);
    const double scale = LabelOf(kind_).scale;
    for (Line& line : lines_) {
        if (hidden_[line.channelIndex]) continue;
        zoomScratch_.clear();
        for (size_t i = first; i < last; ++i) zoomScratch_.push_back({history_.Time(i), history_.Value(line.series, i)});
        // The records in view are reduced over their own time span into the current number of
        // columns.
        scratch_ = DecimateMinMax(zoomScratch_, t0, t1, columns_);
        SetPoints(line, secondsPerUnit_, scale);
        line.dirty = true;  // the whole run's reduction is drawn again when the zoom ends
    }
}

void TrendChart::Refresh() {
    const TimeUnit unit = ChooseTimeUnit(any_ ? last_ - first_ : 0.0);
    if (unit.seconds != secondsPerUnit_) {
        if (view_->Zoomed()) {  // the range shown stays, in the new unit
            timeAxis_->setRange(timeAxis_->min() * secondsPerUnit_ / unit.seconds, timeAxis_->max() * secondsPerUnit_ / unit.seconds);
            PlotView::SetTicks(timeAxis_);
            zoomStale_ = true;
        }
        secondsPerUnit_ = unit.seconds;
        timeAxis_->setTitleText(AxisTitle("Время", unit.name));
        // Point times are stored in the unit, so every line must be redrawn when it changes.
        MarkAllDirty();
        timeScale_ = AxisScale{};
    }
    const double scale = LabelOf(kind_).scale;
    // Starting from infinities leaves low above high when no shown line has values, and the value
    // axis is then left alone.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (Line& line : lines_) {
        if (hidden_[line.channelIndex]) continue;
        // Marked lines are redrawn only when not zoomed; while zoomed, their low and high come
        // from the zoomed draw.
        if (line.dirty && !view_->Zoomed()) DrawLine(line, secondsPerUnit_, scale);
        if (!line.any) continue;
        low = std::min(low, line.low);
        high = std::max(high, line.high);
    }
    ShowGap();
    if (view_->Zoomed()) {
        // The zoomed view is redrawn when marked stale or when the newest record falls at or
        // before the view's right edge.
        if (zoomStale_ || (any_ && history_.Time(history_.Size() - 1) <= zoomedUntil_)) DrawZoomed();
        return;
    }
    const AxisScale time = any_ ? TimeScale(first_ / secondsPerUnit_, last_ / secondsPerUnit_) : TimeScale(0, 0);
    // The axis is set only when the fitted scale differs, so an unchanged scale costs no axis
    // update.
    if (!(time == timeScale_)) {
        timeScale_ = time;
        timeAxis_->setTickInterval(time.step);
        timeAxis_->setRange(time.min, time.max);
    }
    // A held scale keeps the value axis as it is, while the time axis still follows the run.
    if (hold_ || !(low <= high)) return;
    const AxisScale value = ValueScale(low, high);
    if (!(value == valueScale_)) {
        valueScale_ = value;
        valueAxis_->setTickInterval(value.step);
        valueAxis_->setRange(value.min, value.max);
    }
}

void TrendChart::ShowGap() {
    // The note's text is chosen from whether a run started, whether the kind has lines, whether
    // any record came, and whether any shown line has values.
    TrendContent content;
    content.run = started_;
    content.kindGiven = !lines_.empty();
    content.anyRecord = history_.Size() > 0;
    for (const Line& line : lines_) {
        if (hidden_[line.channelIndex]) continue;
        content.anyShown = true;
        content.anyValue = content.anyValue || line.any;
    }
    view_->SetNote(Utf8(TrendGapText(content, kind_)));
}

QString TrendChart::GapText() const { return view_->Note(); }

}  // namespace z210::plots
