// The spectrum chart: the last record's amplitude spectrum of one channel in dBV against kHz, on a
// linear or logarithmic frequency axis, reduced to the largest bin per pixel column, with the peak
// the measurement found marked by a point and its band by a shaded strip; axes on round ticks
// (decades on the log axis) unless the user zoomed, a note in place of the axes when the page has
// no spectrum to show.
#pragma once

#include <vector>

#include "spectrum_columns.h"
#include "adc/core/spectrum_snapshot.h"

class QAreaSeries;
class QChart;
class QLineSeries;
class QLogValueAxis;
class QScatterSeries;
class QValueAxis;
class QWidget;

namespace z210::plots {

class PlotView;

class SpectrumChart {
public:
    explicit SpectrumChart(QWidget* parent);
    SpectrumChart(const SpectrumChart&) = delete;
    SpectrumChart& operator=(const SpectrumChart&) = delete;

    PlotView* View() const { return view_; }
    QChart* Chart() const { return chart_; }
    FrequencyAxis Axis() const { return axis_; }
    void SetAxis(FrequencyAxis axis);
    // Takes a copy of the spectrum of a channel (physical number, for the name and colour).
    void Take(const SpectrumSnapshot& spectrum);
    // Forgets the spectrum shown.
    void Clear();
    // Draws the spectrum taken last.
    void Refresh();

    bool HasSpectrum() const { return spectrum_.valid; }
    const SpectrumSnapshot& Spectrum() const { return spectrum_; }
    QLineSeries* Line() const { return line_; }
    QScatterSeries* Peak() const { return peak_; }
    QAreaSeries* Band() const { return band_; }

private:
    void AttachFrequencyAxis();
    void ShowBand(double low, double high);

    QChart* chart_;
    PlotView* view_;
    QValueAxis* linearAxis_;
    QLogValueAxis* logAxis_;
    QValueAxis* levelAxis_;
    QLineSeries* line_;
    QScatterSeries* peak_;
    QLineSeries* bandTop_;
    QLineSeries* bandBottom_;
    QAreaSeries* band_;
    FrequencyAxis axis_ = FrequencyAxis::Linear;
    SpectrumSnapshot spectrum_;
    size_t columns_ = 800;
};

}  // namespace z210::plots
