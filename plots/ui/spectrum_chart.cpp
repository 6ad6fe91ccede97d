/*
 * Draws one channel's spectrum in a Qt chart. Take keeps a copy of a snapshot and sets the line's
 * name and colour, and only Refresh turns that copy into points. Refresh reduces the magnitudes to
 * the current plot column count, rescales both axes unless the user zoomed, and redraws the
 * measured peak and its band. SetAxis swaps the bottom axis between the linear and the logarithmic
 * one, and the axis not in use stays parented to the view. Clear forgets the spectrum and empties
 * the series but leaves the axes as they are.
 */
#include "spectrum_chart.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <span>

#include "axis_scale.h"
#include "channel_colour.h"
#include "plot_columns.h"
#include "plot_view.h"
#include "statistics_text.h"

namespace z210::plots {

namespace {

// Converts the Hz of bins and peaks to the kHz the frequency axis is titled in.
constexpr double kKhzPerHz = 0.001;
// The level axis: at least this far above the highest point and spanning at most this much.
constexpr double kHeadroomDb = 5.0;
// Keeps a deep noise floor from squeezing the peak: with the highest point at -10 dBV the top is
// -5, and the bottom is held no lower than -205 before rounding.
constexpr double kMaxSpanDb = 200.0;
// About this many tick steps over an axis.
constexpr double kRoughTicks = 6.0;

}  // namespace

SpectrumChart::SpectrumChart(QWidget* parent)
    : chart_(new QChart),
      view_(new PlotView(chart_, parent)),
      linearAxis_(new QValueAxis),
      logAxis_(new QLogValueAxis(view_)),
      levelAxis_(new QValueAxis),
      line_(new QLineSeries),
      peak_(new QScatterSeries),
      bandTop_(new QLineSeries(view_)),
      bandBottom_(new QLineSeries(view_)),
      band_(new QAreaSeries(bandTop_, bandBottom_)) {
    chart_->setMargins(QMargins(4, 4, 4, 4));
    chart_->legend()->setAlignment(Qt::AlignTop);
    const QString frequency = QStringLiteral("Частота, кГц");
    linearAxis_->setTitleText(frequency);
    linearAxis_->setLabelFormat(QStringLiteral("%g"));
    logAxis_->setTitleText(frequency);
    logAxis_->setLabelFormat(QStringLiteral("%g"));
    logAxis_->setBase(10);
    logAxis_->setMinorTickCount(-1);
    levelAxis_->setTitleText(QStringLiteral("Уровень, дБВ"));
    levelAxis_->setLabelFormat(QStringLiteral("%g"));
    // Ticks on round numbers: multiples of a 1-2-5 step set with each range.
    for (QValueAxis* axis : {linearAxis_, levelAxis_}) {
        axis->setTickType(QValueAxis::TicksDynamic);
        // An anchor at zero puts dynamic ticks on multiples of the interval counted from zero, not
        // from the range's edge.
        axis->setTickAnchor(0.0);
    }
    chart_->addAxis(levelAxis_, Qt::AlignLeft);
    chart_->addAxis(linearAxis_, Qt::AlignBottom);

    band_->setName(QStringLiteral("Полоса пика"));
    QColor bandColour(255, 160, 0, 70);
    band_->setBrush(bandColour);
    band_->setPen(QPen(bandColour.darker(), 1));
    line_->setName(QStringLiteral("Спектр"));
    peak_->setName(QStringLiteral("Пик"));
    peak_->setMarkerSize(9);
    peak_->setColor(Qt::red);
    peak_->setBorderColor(Qt::red);
    chart_->addSeries(band_);
    chart_->addSeries(line_);
    chart_->addSeries(peak_);
    // Each series is attached to both axes; the band's area is positioned by bin frequency and
    // level like the line.
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(band_), static_cast<QAbstractSeries*>(line_),
                                    static_cast<QAbstractSeries*>(peak_)}) {
        series->attachAxis(linearAxis_);
        series->attachAxis(levelAxis_);
    }
    // These ranges are shown only until the first Refresh with a spectrum replaces them.
    linearAxis_->setRange(0, 1);
    linearAxis_->setTickInterval(0.2);
    levelAxis_->setRange(-100, 0);
    levelAxis_->setTickInterval(20);
    QObject::connect(chart_, &QChart::plotAreaChanged, view_, [this](const QRectF& area) {
        // PlotColumns gets the count used last, so a resize that keeps the column count costs no
        // redraw.
        if (PlotColumns(area.width(), columns_) != columns_) Refresh();
    });
    // Ending a zoom redraws so the axes, left alone while zoomed, are fitted to the spectrum
    // again.
    view_->unzoomed = [this] { Refresh(); };
    view_->describe = [](QPointF value) {
        return QStringLiteral("%1 кГц; %2 дБВ")
            .arg(QString::fromStdString(NumberText(value.x())), QString::fromStdString(NumberText(value.y())));
    };
}

void SpectrumChart::SetAxis(FrequencyAxis axis) {
    // Choosing the axis already shown returns early, so the current zoom is kept.
    if (axis == axis_) return;
    axis_ = axis;
    // The zoomed range belongs to the old axis scale, so the zoom is dropped before the axes are
    // swapped.
    view_->Unzoom();
    AttachFrequencyAxis();
    Refresh();
}

void SpectrumChart::AttachFrequencyAxis() {
    QAbstractAxis* shown = axis_ == FrequencyAxis::Linear ? static_cast<QAbstractAxis*>(linearAxis_) : logAxis_;
    QAbstractAxis* other = axis_ == FrequencyAxis::Linear ? static_cast<QAbstractAxis*>(logAxis_) : linearAxis_;
    chart_->removeAxis(other);
    other->setParent(view_);  // the chart lets go of a removed axis; the view keeps it for later
    chart_->addAxis(shown, Qt::AlignBottom);
    // Every series, the band included, must be attached to the new axis or it would lose its x
    // mapping.
    for (QAbstractSeries* series : chart_->series()) series->attachAxis(shown);
}

void SpectrumChart::Take(const SpectrumSnapshot& spectrum) {
    // An invalid snapshot is ignored and the spectrum held before stays.
    if (!spectrum.valid) return;
    // The name and colour change only when the channel differs or nothing valid was held before.
    if (spectrum.channel != spectrum_.channel || !spectrum_.valid) {
        line_->setName(QString::fromStdString(ChannelName(spectrum.channel)));
        line_->setColor(ChannelColour(spectrum.channel));
    }
    spectrum_ = spectrum;
}

void SpectrumChart::Clear() {
    // Only the validity flag is reset, so HasSpectrum turns false and Refresh draws nothing until
    // the next Take.
    spectrum_.valid = false;
    line_->clear();
    peak_->clear();
    ShowBand(0, 0);
}

void SpectrumChart::ShowBand(double low, double high) {
    bandTop_->clear();
    bandBottom_->clear();
    // The negated comparison also rejects NaN bounds, and ShowBand(0, 0) clears the band since
    // high is not above zero.
    if (!(high >= low) || high <= 0) return;
    constexpr double top = 1000.0, bottom = kDbvFloor - 1000.0;  // beyond any range the level axis shows
    // Two horizontal lines far outside the level range make the area look like a vertical strip
    // from low to high.
    bandTop_->append({{low, top}, {high, top}});
    bandBottom_->append({{low, bottom}, {high, bottom}});
}

void SpectrumChart::Refresh() {
    // Fewer than two bins would make the frequency span zero, so nothing is drawn.
    if (!spectrum_.valid || spectrum_.magnitudes.size() < 2) return;
    columns_ = PlotColumns(chart_->plotArea().width(), columns_);
    const std::span<const double> magnitudes(spectrum_.magnitudes);
    const std::vector<SpectrumPoint> points =
        DecimateSpectrum(magnitudes, spectrum_.binHz, spectrum_.windowGain, axis_, columns_);
    QList<QPointF> line;
    line.reserve(static_cast<qsizetype>(points.size()));
    // The top starts at kDbvFloor, so it is never placed below the floor; the bottom starts from
    // the first point.
    double low = 0, high = kDbvFloor;
    for (size_t i = 0; i < points.size(); ++i) {
        low = i == 0 ? points[i].dbv : std::min(low, points[i].dbv);
        high = std::max(high, points[i].dbv);
        line.append(QPointF(points[i].hz * kKhzPerHz, points[i].dbv));
    }
    line_->replace(line);

    // While zoomed, only the points change and the user's ranges stay.
    if (!view_->Zoomed()) {
        // The span ends at the last bin: 1025 bins of 46.875 Hz end at 1024 × 46.875 = 48000 Hz,
        // 48 kHz.
        const double lastKhz = static_cast<double>(magnitudes.size() - 1) * spectrum_.binHz * kKhzPerHz;
        const double firstKhz = static_cast<double>(FirstShownBin(axis_)) * spectrum_.binHz * kKhzPerHz;
        if (axis_ == FrequencyAxis::Linear) {
            const AxisScale frequency = NiceScale(firstKhz, lastKhz, kRoughTicks);
            linearAxis_->setRange(frequency.min, frequency.max);
            linearAxis_->setTickInterval(frequency.step);
        } else {
            const AxisScale frequency = LogScale(firstKhz, lastKhz);
            logAxis_->setRange(frequency.min, frequency.max);
        }
        const double top = high + kHeadroomDb;
        // With points between -150 and -10 dBV the range asked for is max(-155, -205) = -155 up to
        // -5, then rounded to round ticks.
        const AxisScale level = NiceScale(std::max(low - kHeadroomDb, top - kMaxSpanDb), top, kRoughTicks);
        levelAxis_->setRange(level.min, level.max);
        levelAxis_->setTickInterval(level.step);
    }

    // The old marker and band are cleared first, so a spectrum without a peak or band shows
    // neither.
    peak_->clear();
    ShowBand(0, 0);
    if (const std::optional<SpectrumPoint> peak = MeasuredPeak(spectrum_)) peak_->append(peak->hz * kKhzPerHz, peak->dbv);
    // Band bounds are bin indices, turned into kHz like the points; a band lying only at bin 0 is
    // rejected by ShowBand.
    if (spectrum_.bandLast >= spectrum_.bandFirst)
        ShowBand(spectrum_.bandFirst * spectrum_.binHz * kKhzPerHz, spectrum_.bandLast * spectrum_.binHz * kKhzPerHz);
}

}  // namespace z210::plots
