/*
 * Sets the application-wide tool-tip look. A proxy style answers only the tool-tip wake-up delay
 * and passes every other style hint on. The tool-tip palette and font are set globally.
 * ApplyHintTimeout reaches only the controls that already have a tool tip when it is called.
 */
#include "application_hints.h"

#include <QApplication>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace z210 {

namespace {

class HintTimingStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return kHintDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

void InstallApplicationHints() {
    // Checking the current style first means a second call does not wrap the style again.
    if (!dynamic_cast<HintTimingStyle*>(QApplication::style())) QApplication::setStyle(new HintTimingStyle);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xA4));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(12);
    font.setBold(true);
    QToolTip::setFont(font);
}

// Controls given a tool tip after this call keep Qt's default display time.
void ApplyHintTimeout(QWidget* window) {
    for (QWidget* control : window->findChildren<QWidget*>())
        if (!control->toolTip().isEmpty()) control->setToolTipDuration(kHintHideMs);
}

}  // namespace z210
