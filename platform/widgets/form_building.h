// Small helpers for building a form in code: a control with its member name and place, and a
// font by family, pixel size and weight.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

namespace z210 {

template <class Control>
Control* Named(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

inline QFont FontOf(const char* family, int pixels, bool bold = false) {
    QFont font{QLatin1String(family)};
    if (QLatin1String(family) == QLatin1String("Courier New")) font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace z210
