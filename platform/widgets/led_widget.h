// A round signal lamp: lit in its on colour while its value is true, in its off colour otherwise.
#pragma once

#include <QColor>
#include <QWidget>

namespace z210 {

class LedWidget : public QWidget {
public:
    explicit LedWidget(QWidget* parent = nullptr, QColor onColor = Qt::green, QColor offColor = Qt::darkGreen);

    bool Value() const { return value_; }
    void SetValue(bool value);
    void SetColors(QColor onColor, QColor offColor);
    QColor OnColor() const { return onColor_; }
    QColor OffColor() const { return offColor_; }
    // The colour shown now.
    QColor ShownColor() const { return value_ ? onColor_ : offColor_; }

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor onColor_;
    QColor offColor_;
    bool value_ = false;
};

}  // namespace z210
