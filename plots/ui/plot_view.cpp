/*
 * Implements PlotView, which turns mouse input into axis ranges. A pixel position in the plot area
 * becomes a share of each axis's length, ValueAt turns that share into an axis value, and the
 * range helpers compute the new range, which SetRange applies before it resets the ticks. The
 * constructor adds three scene items: the note, the cursor read-out and the read-out's box.
 * PlaceItems moves them whenever the plot area, the view's size or the read-out text changes.
 * zoomed_ is set each time a wheel zoom or a drag pan is applied and cleared by Unzoom or a double
 * click. While the note is shown, the wheel, drags and the read-out are off.
 */
#include "plot_view.h"

#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QValueAxis>
#include <QWheelEvent>

#include <cmath>

#include "axis_scale.h"
#include "view_range.h"

namespace z210::plots {

namespace {

// About this many ticks over a zoomed axis.
constexpr double kZoomTicks = 6.0;

// The first axis of that orientation, or null when the chart has none; every caller skips a null
// axis, so a chart missing one direction still zooms the other.
QAbstractAxis* AxisOf(QChart* chart, Qt::Orientation orientation) {
    const QList<QAbstractAxis*> axes = chart->axes(orientation);
    return axes.isEmpty() ? nullptr : axes.front();
}

// Only value and log axes have a numeric range here; any other kind of axis gives a default
// ViewRange.
ViewRange RangeOf(QAbstractAxis* axis) {
    if (auto* value = qobject_cast<QValueAxis*>(axis)) return {value->min(), value->max()};
    if (auto* log = qobject_cast<QLogValueAxis*>(axis)) return {log->min(), log->max()};
    return {};
}

bool IsLog(QAbstractAxis* axis) { return qobject_cast<QLogValueAxis*>(axis) != nullptr; }

void SetRange(QAbstractAxis* axis, ViewRange range) {
    // Rejects empty, inverted or non-finite ranges, so a zoom that collapses or overflows leaves
    // the axis as it was; the range is set before SetTicks because the tick step is computed from
    // the new minimum and maximum.
    if (!(range.max > range.min) || !std::isfinite(range.min) || !std::isfinite(range.max)) return;
    axis->setRange(range.min, range.max);
    PlotView::SetTicks(axis);
}

// The value of the axis at a share (0 .. 1) of its length.
double ValueAt(QAbstractAxis* axis, double share) {
    const ViewRange r = RangeOf(axis);
    // On a log axis the value grows geometrically with the share: share 0.5 of 1 .. 100 gives 1 *
    // 100^0.5 = 10; a non-positive bound falls back to the minimum.
    if (IsLog(axis)) return r.min > 0 && r.max > 0 ? r.min * std::pow(r.max / r.min, share) : r.min;
    // Linear case: share 0.25 of 0 .. 8 gives 2.
    return r.min + share * (r.max - r.min);
}

// Dynamic ticks of a positive step that give a readable count over the range.
bool TicksFit(const QValueAxis& axis) {
    constexpr double kMaxTicks = 100.0;
    const double step = axis.tickInterval();
    // Ticks that are not dynamic always pass; dynamic ticks pass with a positive step and at most
    // 100 steps over the range, so 0 .. 1000 with step 5 (200 steps) fails and gets new ticks.
    return axis.tickType() != QValueAxis::TicksDynamic || (step > 0 && (axis.max() - axis.min()) / step <= kMaxTicks);
}

}  // namespace

// The three items are created without a parent and then added to the view's scene, which owns them
// from then on.
PlotView::PlotView(QChart* chart, QWidget* parent)
    : QChartView(chart, parent),
      note_(new QGraphicsSimpleTextItem),
      cursorBox_(new QGraphicsRectItem),
      cursor_(new QGraphicsSimpleTextItem) {
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    setToolTip(QStringLiteral("Колесо мыши - масштаб (Ctrl - только по вертикали, Shift - только по горизонтали), "
                              "перетаскивание - сдвиг, двойной щелчок - исходный масштаб"));
    QFont noteFont = font();
    noteFont.setPointSize(noteFont.pointSize() + 2);
    note_->setFont(noteFont);
    note_->setBrush(QColor(90, 90, 90));
    // The Z values put the note and the read-out above the series; the text, at 21, is drawn over
    // its box at 20.
    note_->setZValue(20);
    note_->hide();
    cursorBox_->setBrush(QColor(255, 255, 255, 220));
    cursorBox_->setPen(QPen(QColor(160, 160, 160)));
    cursorBox_->setZValue(20);
    cursorBox_->hide();
    cursor_->setZValue(21);
    cursor_->hide();
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(note_), static_cast<QGraphicsItem*>(cursorBox_),
                                static_cast<QGraphicsItem*>(cursor_)})
        scene()->addItem(item);
    // Axis labels of another width move the plot area, so the items are placed again each time it
    // changes.
    connect(chart, &QChart::plotAreaChanged, this, [this] { PlaceItems(); });
}

// Only clears the flag; no axis is touched here.
void PlotView::Unzoom() { zoomed_ = false; }

// Only value axes are changed. Anchoring at 0 puts ticks on multiples of the step, and TicksOver
// picks a step giving about kZoomTicks ticks over the current range.
void PlotView::SetTicks(QAbstractAxis* axis) {
    if (auto* value = qobject_cast<QValueAxis*>(axis)) {
        value->setTickType(QValueAxis::TicksDynamic);
        value->setTickAnchor(0.0);
        value->setTickInterval(TicksOver(value->min(), value->max(), kZoomTicks).step);
    }
}

void PlotView::SetNote(const QString& note) {
    const bool empty = note.isEmpty();
    // Clearing a note that is already hidden returns at once, so repeated empty notes do not
    // toggle the axes and lay the chart out again.
    if (empty && !note_->isVisible()) return;
    note_->setText(note);
    note_->setVisible(!empty);
    for (QAbstractAxis* axis : chart()->axes()) {
        // An axis is laid out as it is shown or hidden: its ticks must fit its range by then.
        if (auto* value = qobject_cast<QValueAxis*>(axis); value && !TicksFit(*value)) SetTicks(value);
        axis->setVisible(empty);
    }
    PlaceItems();
}

// Empty while hidden, even though the item may still hold an earlier text.
QString PlotView::Note() const { return note_->isVisible() ? note_->text() : QString(); }

QString PlotView::CursorText() const { return cursor_->isVisible() ? cursor_->text() : QString(); }

// Centres the note on the plot area and puts the read-out 8 by 6 px in from its top-left corner.
// The box follows the text's scene rectangle with 4 px of padding at the sides and 2 px at the top
// and bottom, so this must run after the text changes.
void PlotView::PlaceItems() {
    const QRectF area = chart()->plotArea();
    const QRectF noteBox = note_->boundingRect();
    note_->setPos(area.center() - QPointF(noteBox.width() / 2, noteBox.height() / 2));
    cursor_->setPos(area.topLeft() + QPointF(8, 6));
    cursorBox_->setRect(cursor_->sceneBoundingRect().adjusted(-4, -2, 4, 2));
}

void PlotView::wheelEvent(QWheelEvent* event) {
    // With a note shown the event goes to the base view and nothing zooms.
    if (note_->isVisible()) return QChartView::wheelEvent(event);
    // The position is mapped from view to scene to chart coordinates, the space plotArea uses.
    ZoomAxes(chart()->mapFromScene(mapToScene(event->position().toPoint())), event->angleDelta().y(), event->modifiers());
    event->accept();
}

void PlotView::ZoomAxes(QPointF at, int angle, Qt::KeyboardModifiers modifiers) {
    const QRectF area = chart()->plotArea();
    // A wheel event with no vertical turn, or one outside the plot area, changes nothing.
    if (angle == 0 || !area.contains(at)) return;
    // Shares are measured from the left and from the bottom because y grows downwards: 75 px above
    // the bottom of a 300 px high area gives y = 0.25.
    const double x = (at.x() - area.left()) / area.width(), y = (area.bottom() - at.y()) / area.height();
    // One wheel notch is 120 units, so two notches back (-240) give kZoomPerNotch^-2.
    const double factor = std::pow(kZoomPerNotch, angle / 120.0);
    const auto zoom = [factor](QAbstractAxis* axis, double share) {
        if (!axis) return;
        const double value = ValueAt(axis, share);
        SetRange(axis, IsLog(axis) ? ZoomAroundLog(RangeOf(axis), value, factor) : ZoomAround(RangeOf(axis), value, factor));
    };
    // With both Ctrl and Shift held, neither axis zooms, yet the view still counts as zoomed.
    if (!(modifiers & Qt::ControlModifier)) zoom(AxisOf(chart(), Qt::Horizontal), x);
    if (!(modifiers & Qt::ShiftModifier)) zoom(AxisOf(chart(), Qt::Vertical), y);
    zoomed_ = true;
    if (zoomed) zoomed();
    // The value under a still cursor has changed, so the read-out is refreshed.
    ShowCursor(at);
}

// Shifts each axis so the value that was under `from` lands under `to`. A linear axis moves by the
// difference of the two values (3 under `from` and 4 under `to` give -1), a log axis by their
// ratio.
void PlotView::PanAxes(QPointF from, QPointF to) {
    const QRectF area = chart()->plotArea();
    const auto pan = [](QAbstractAxis* axis, double shareFrom, double shareTo) {
        if (!axis) return;
        if (IsLog(axis))
            SetRange(axis, PanByRatio(RangeOf(axis), ValueAt(axis, shareFrom) / ValueAt(axis, shareTo)));
        else
            SetRange(axis, PanBy(RangeOf(axis), ValueAt(axis, shareFrom) - ValueAt(axis, shareTo)));
    };
    pan(AxisOf(chart(), Qt::Horizontal), (from.x() - area.left()) / area.width(), (to.x() - area.left()) / area.width());
    pan(AxisOf(chart(), Qt::Vertical), (area.bottom() - from.y()) / area.height(), (area.bottom() - to.y()) / area.height());
    zoomed_ = true;
    if (zoomed) zoomed();
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    if (event->button() != Qt::LeftButton || note_->isVisible() || !chart()->plotArea().contains(at))
        return QChartView::mousePressEvent(event);
    // dragFrom_ is kept in chart coordinates, the same space ZoomAxes and PanAxes use.
    dragging_ = true;
    dragFrom_ = at;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    if (dragging_) {
        // Each move pans only by the step since the last event, then restarts from the new point,
        // so the grabbed point stays under the cursor.
        PanAxes(dragFrom_, at);
        dragFrom_ = at;
    }
    // Mouse tracking is on, so the read-out follows the cursor whether or not a drag is under way.
    ShowCursor(at);
    QChartView::mouseMoveEvent(event);
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release ends a drag; any other release goes to the base view.
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        unsetCursor();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void PlotView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QChartView::mouseDoubleClickEvent(event);
    // Unlike the wheel and drags, a double click is not blocked by the note.
    zoomed_ = false;
    if (unzoomed) unzoomed();
    event->accept();
}

void PlotView::leaveEvent(QEvent* event) {
    cursor_->hide();
    cursorBox_->hide();
    QChartView::leaveEvent(event);
}

void PlotView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    PlaceItems();
}

// The read-out shows only inside the plot area, with no note, both axes present and describe set;
// otherwise its text and box are hidden.
void PlotView::ShowCursor(QPointF at) {
    const QRectF area = chart()->plotArea();
    QAbstractAxis* horizontal = AxisOf(chart(), Qt::Horizontal);
    QAbstractAxis* vertical = AxisOf(chart(), Qt::Vertical);
    const bool inside = area.contains(at) && !note_->isVisible() && horizontal && vertical && describe;
    cursor_->setVisible(inside);
    cursorBox_->setVisible(inside);
    if (!inside) return;
    const QPointF value(ValueAt(horizontal, (at.x() - area.left()) / area.width()),
                        ValueAt(vertical, (area.bottom() - at.y()) / area.height()));
    cursor_->setText(describe(value));
    // Called after setText because the box is sized to the new text.
    PlaceItems();
}

}  // namespace z210::plots
