// Small helpers for building a form in code: a control with its member name and place, framed
// panels, groups, labels and lists, and a font by family, pixel size and weight.
#pragma once

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QString>

#include "led_widget.h"

namespace z210 {

// Sets the object name and the geometry in the parent's coordinates, then returns the same pointer
// with its own type, so a control can be built and placed in one expression; the other helpers
// here all go through it.
template <class Control>
Control* Named(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

inline QFont FontOf(const char* family, int pixels, bool bold = false) {
    QFont font{QLatin1String(family)};
    // Only this family gets the monospace style hint, so a system without it falls back to a
    // fixed-width font instead of a proportional one.
    if (QLatin1String(family) == QLatin1String("Courier New")) font.setStyleHint(QFont::Monospace);
    // The size is in pixels, not points.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

inline QFrame* Panel(QWidget* parent, const char* name, QRect geometry) {
    auto* panel = Named(new QFrame(parent), name, geometry);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

inline QGroupBox* Group(QWidget* parent, const char* name, const char* title, QRect geometry) {
    return Named(new QGroupBox(QString::fromUtf8(title), parent), name, geometry);
}

inline QLabel* Label(QWidget* parent, const char* name, const char* text, QRect geometry) {
    return Named(new QLabel(QString::fromUtf8(text), parent), name, geometry);
}

template <class Items>
QComboBox* List(QWidget* parent, const char* name, QRect geometry, const Items& items, const char* hint = nullptr) {
    auto* list = Named(new QComboBox(parent), name, geometry);
    // Items can be any range of C strings, such as an array or an initializer list; each is read
    // as UTF-8 and added in order, so list index i is the i-th item.
    for (const char* item : items) list->addItem(QString::fromUtf8(item));
    // A null hint leaves the tool tip unset, here and in Led.
    if (hint) list->setToolTip(QString::fromUtf8(hint));
    return list;
}

inline LedWidget* Led(QWidget* parent, const char* name, QRect geometry, const char* hint = nullptr) {
    auto* led = Named(new LedWidget(parent), name, geometry);
    if (hint) led->setToolTip(QString::fromUtf8(hint));
    return led;
}

}  // namespace z210
