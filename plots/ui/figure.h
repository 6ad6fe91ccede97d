// A chart as a figure for a report: built as a scene of its own (no widget of the page in it) with
// a title, lines on the device, the time and the set-up, a copy of the chart's lines and axes drawn
// for the figure's width, and the list of the channels shown with their colours; saved as PNG or
// SVG.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QChart;
class QGraphicsScene;

namespace z210::plots {

inline constexpr int kFigureWidth = 1600;

struct FigureChannel {
    QString text;  // "Канал 7: 2 В, AC+DC"
    QColor colour;
};

struct FigureContent {
    QString title;
    QStringList lines;  // the device and its serial, the date and time, the set-up
    std::vector<FigureChannel> channels;
    QString note;  // why the chart has nothing to draw, drawn in its place; empty when it has
};

// The figure of the chart's visible series and axes.
std::unique_ptr<QGraphicsScene> BuildFigure(const QChart& chart, const FigureContent& content);

// Writes the figure as SVG when the path ends in ".svg", else as PNG; false when it cannot.
bool SaveFigure(QGraphicsScene& figure, const QString& title, const QString& path);

// The path of one chart's figure among several saved at once: "dir/Графики.png" and "тренд" give
// "dir/Графики_тренд.png".
QString FigurePath(const QString& chosen, const QString& chart);

}  // namespace z210::plots
