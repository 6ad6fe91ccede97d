/*
 * Builds a figure for export as a graphics scene: a title, text lines, a copy of the chart (or a
 * boxed note in its place) and a legend of colour swatches. CopyChart rebuilds the chart's visible
 * series on copies of its value and log axes, with larger fonts and lines. Text is drawn as text
 * by FigureText, so an SVG keeps it as words. SaveFigure renders the scene to SVG or PNG, chosen
 * by the path's extension. FigurePath derives one file name per chart from the name the user
 * picked.
 */
#include "figure.h"

#include <QAreaSeries>
#include <QChart>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QImage>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

namespace z210::plots {

namespace {

constexpr int kMargin = 32;
constexpr int kChartHeight = 820;
constexpr int kLegendColumns = 5;
constexpr int kLegendRow = 28;

QFont PixelFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Only value and log axes are copied, with their range, label format and ticks. Any other axis
// type gives null and is left out of the copy.
QAbstractAxis* CopyAxis(const QAbstractAxis* axis) {
    QAbstractAxis* copy = nullptr;
    if (const auto* value = qobject_cast<const QValueAxis*>(axis)) {
        auto* v = new QValueAxis;
        v->setRange(value->min(), value->max());
        v->setLabelFormat(value->labelFormat());
        v->setTickType(value->tickType());
        v->setTickAnchor(value->tickAnchor());
        v->setTickInterval(value->tickInterval());
        v->setTickCount(value->tickCount());
        copy = v;
    } else if (const auto* log = qobject_cast<const QLogValueAxis*>(axis)) {
        auto* l = new QLogValueAxis;
        l->setBase(log->base());
        l->setRange(log->min(), log->max());
        l->setLabelFormat(log->labelFormat());
        l->setMinorTickCount(log->minorTickCount());
        copy = l;
    } else {
        return nullptr;
    }
    copy->setTitleText(axis->titleText());
    copy->setTitleFont(PixelFont(18));
    copy->setLabelsFont(PixelFont(16));
    return copy;
}

QAbstractSeries* CopySeries(const QAbstractSeries* series, QObject* owner) {
    if (const auto* scatter = qobject_cast<const QScatterSeries*>(series)) {
        auto* s = new QScatterSeries;
        s->append(scatter->points());
        s->setColor(scatter->color());
        s->setBorderColor(scatter->borderColor());
        // Markers and line pens are scaled up by 1.5 to match the figure's larger fonts.
        s->setMarkerSize(scatter->markerSize() * 1.5);
        return s;
    }
    if (const auto* line = qobject_cast<const QLineSeries*>(series)) {
        auto* l = new QLineSeries;
        l->append(line->points());
        QPen pen = line->pen();
        // A cosmetic pen of width 0 would stay one device pixel, so lines are at least 1.5 wide.
        pen.setWidthF(std::max(1.5, pen.widthF() * 1.5));
        l->setPen(pen);
        return l;
    }
    if (const auto* area = qobject_cast<const QAreaSeries*>(series)) {
        // The area's edge lines get `owner` as their QObject parent, so they are deleted along
        // with it.
        auto* upper = new QLineSeries(owner);
        upper->append(area->upperSeries()->points());
        auto* lower = new QLineSeries(owner);
        if (area->lowerSeries()) lower->append(area->lowerSeries()->points());
        auto* a = new QAreaSeries(upper, lower);
        a->setBrush(area->brush());
        a->setPen(area->pen());
        return a;
    }
    return nullptr;
}

// A copy of the chart's visible series on copies of its axes, for the figure's size and fonts.
QChart* CopyChart(const QChart& source, QObject* owner) {
    auto* chart = new QChart;
    // The chart's own legend is hidden because BuildFigure draws its own legend below the chart.
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setMargins(QMargins(8, 8, 8, 8));
    std::vector<QAbstractAxis*> axes;
    for (QAbstractAxis* axis : source.axes()) {
        QAbstractAxis* copy = CopyAxis(axis);
        if (!copy) continue;
        chart->addAxis(copy, axis->alignment());
        axes.push_back(copy);
    }
    for (QAbstractSeries* series : source.series()) {
        // Hidden series, such as unticked channels, are left out of the figure.
        if (!series->isVisible()) continue;
        QAbstractSeries* copy = CopySeries(series, owner);
        if (!copy) continue;
        chart->addSeries(copy);
        // Every copied series is attached to every copied axis, so it keeps the source chart's
        // scales.
        for (QAbstractAxis* axis : axes) copy->attachAxis(axis);
    }
    return chart;
}

// A line of text drawn as text (an SVG keeps it as words, to be found and edited), not as outlines.
class FigureText : public QGraphicsItem {
public:
    FigureText(const QString& text, const QFont& font) : text_(text), font_(font) {}

    QRectF boundingRect() const override {
        const QFontMetricsF metrics(font_);
        // The box runs from the item's position down by the font height, so the caller can stack
        // lines by adding heights.
        return QRectF(0, 0, metrics.horizontalAdvance(text_), metrics.height());
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setFont(font_);
        painter->setPen(Qt::black);
        // The baseline is placed at the ascent, so the text's top lies at the item's position.
        painter->drawText(QPointF(0, QFontMetricsF(font_).ascent()), text_);
    }

private:
    QString text_;
    QFont font_;
};

FigureText* AddText(QGraphicsScene& scene, const QString& text, const QFont& font, QPointF at) {
    auto* item = new FigureText(text, font);
    scene.addItem(item);
    item->setPos(at);
    return item;
}

}  // namespace

// The scene is built top to bottom, with y tracking the next free height. The final y becomes the
// scene's height, so the saved image fits its contents exactly.
std::unique_ptr<QGraphicsScene> BuildFigure(const QChart& source, const FigureContent& content) {
    auto scene = std::make_unique<QGraphicsScene>();
    scene->setBackgroundBrush(Qt::white);
    double y = kMargin;
    const FigureText* title = AddText(*scene, content.title, PixelFont(30, true), {kMargin, y});
    // The title gets a 10 px gap, and each text line below it a 4 px gap.
    y += title->boundingRect().height() + 10;
    for (const QString& line : content.lines) {
        const FigureText* item = AddText(*scene, line, PixelFont(18), {kMargin, y});
        y += item->boundingRect().height() + 4;
    }
    y += 10;
    // The chart area is inset by half a margin on each side, so it is kFigureWidth − kMargin wide.
    const QRectF chartArea(kMargin / 2, y, kFigureWidth - kMargin, kChartHeight);
    // A non-empty note replaces the chart with a grey frame and the note centred in it.
    if (content.note.isEmpty()) {
        QChart* chart = CopyChart(source, scene.get());
        // The scene takes ownership of the chart once it is added.
        scene->addItem(chart);
        chart->setGeometry(chartArea);
        // Activating the layout places the axes and plot inside the new geometry before the scene
        // is rendered.
        if (chart->layout()) chart->layout()->activate();
    } else {
        scene->addRect(chartArea, QPen(QColor(200, 200, 200)));
        auto* note = AddText(*scene, content.note, PixelFont(24), {});
        note->setPos(chartArea.center() - note->boundingRect().center());
    }
    y += kChartHeight + 16;
    const double column = (kFigureWidth - 2.0 * kMargin) / kLegendColumns;
    for (size_t i = 0; i < content.channels.size(); ++i) {
        // Entries fill rows of five. Example: entry 6 goes to column 1 of row 1.
        const double x = kMargin + column * static_cast<double>(i % kLegendColumns);
        const double rowY = y + kLegendRow * static_cast<double>(i / kLegendColumns);
        scene->addRect(QRectF(x, rowY + 9, 28, 5), QPen(Qt::NoPen), content.channels[i].colour);
        AddText(*scene, content.channels[i].text, PixelFont(17), {x + 36, rowY});
    }
    // Rows are rounded up: 7 channels take 2 rows.
    const size_t rows = (content.channels.size() + kLegendColumns - 1) / kLegendColumns;
    y += kLegendRow * static_cast<double>(rows) + kMargin;
    scene->setSceneRect(0, 0, kFigureWidth, y);
    return scene;
}

bool SaveFigure(QGraphicsScene& figure, const QString& title, const QString& path) {
    const QRectF area = figure.sceneRect();
    const QSize size(static_cast<int>(area.width()), static_cast<int>(area.height()));
    // Only a ".svg" ending, in any case, gives SVG. Every other path is written as PNG.
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        // A view box equal to the size keeps one scene unit per SVG unit.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        QPainter painter;
        // A painter that cannot open the file makes the save fail.
        if (!painter.begin(&svg)) return false;
        figure.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), area);
        return painter.end();
    }
    QImage image(size, QImage::Format_RGB32);
    // RGB32 has no transparency, so the image is filled white before painting.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        figure.render(&painter, QRectF(image.rect()), area);
    }
    return image.save(path, "PNG");
}

QString FigurePath(const QString& chosen, const QString& chart) {
    const QFileInfo file(chosen);
    const QString suffix = file.suffix();
    // Example: "out/run.v2.png" with chart "trend" gives "out/run.v2_trend.png", and a name with
    // no suffix, "run", gives "run_trend".
    const QString stem = suffix.isEmpty() ? file.fileName() : file.completeBaseName();
    const QString name = stem + QLatin1Char('_') + chart + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return file.dir().filePath(name);
}

}  // namespace z210::plots
