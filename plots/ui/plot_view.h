// A chart's view that the mouse moves: the wheel zooms around the point under the cursor (both
// axes; with Ctrl the value axis only, with Shift the horizontal one only), a drag with the left
// button pans, a double click gives the chart its automatic ranges back. While zoomed the chart
// keeps the user's ranges; every range gets ticks on a 1-2-5 step. It shows the cursor's position
// in the axes' units, and a centred note in place of the axes when the chart has nothing to draw.
#pragma once

#include <QChartView>

#include <functional>

class QGraphicsSimpleTextItem;
class QGraphicsRectItem;

namespace z210::plots {

class PlotView : public QChartView {
public:
    PlotView(QChart* chart, QWidget* parent);

    // The user zoomed or panned since the last automatic range.
    bool Zoomed() const { return zoomed_; }
    // The chart's automatic ranges are back (a double click, or a new run).
    void Unzoom();
    // Called after a double click, for the chart to set its automatic ranges again.
    std::function<void()> unzoomed;
    // Called after the wheel or a drag changed the ranges, for the chart to draw the range shown
    // in detail.
    std::function<void()> zoomed;
    // The read-out of a point in the axes' units ("12.5 с; 1234.56 мВ").
    std::function<QString(QPointF value)> describe;

    // A centred note ("нет данных: ...") instead of the axes; empty shows the axes again.
    void SetNote(const QString& note);
    QString Note() const;
    // The cursor's read-out now shown (empty while the cursor is outside the plot).
    QString CursorText() const;

    // The ticks of a range the user set: a 1-2-5 step on a value axis, decades on a log axis.
    static void SetTicks(QAbstractAxis* axis);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ZoomAxes(QPointF at, int angle, Qt::KeyboardModifiers modifiers);
    void PanAxes(QPointF from, QPointF to);
    void ShowCursor(QPointF at);
    void PlaceItems();

    bool zoomed_ = false;
    bool dragging_ = false;
    QPointF dragFrom_;
    QGraphicsSimpleTextItem* note_;
    QGraphicsRectItem* cursorBox_;
    QGraphicsSimpleTextItem* cursor_;
};

}  // namespace z210::plots
