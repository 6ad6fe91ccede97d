/*
 * Draws the lamp as an anti-aliased circle centred in the widget, filled with ShownColor and
 * outlined in a darker shade of it. SetValue and SetColors only store the new state and schedule a
 * repaint, so paintEvent is the only place the colours are read.
 */
#include "led_widget.h"

#include <QPainter>

#include <algorithm>

namespace z210 {

LedWidget::LedWidget(QWidget* parent, QColor onColor, QColor offColor)
    : QWidget(parent), onColor_(onColor), offColor_(offColor) {}

void LedWidget::SetValue(bool value) {
    // An unchanged value skips update(), so setting the same value on every record costs no
    // repaint.
    if (value == value_) return;
    value_ = value;
    update();
}

void LedWidget::SetColors(QColor onColor, QColor offColor) {
    onColor_ = onColor;
    offColor_ = offColor;
    update();
}

void LedWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2 pixels leave room for the 1-pixel outline: a 16 x 16 widget gets a 14-pixel lamp,
    // offset by 1 on each side.
    const int side = std::min(width(), height()) - 2;
    const QRect lamp((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(QPen(ShownColor().darker(160), 1));
    painter.setBrush(ShownColor());
    painter.drawEllipse(lamp);
}

}  // namespace z210
