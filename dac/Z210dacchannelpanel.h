// TZ210DacChannelFrame: the panel of one DAC output on the "Генератор" page - its enable check box,
// signal type and the parameters of a constant level or of a sine.
#pragma once

#include <QFrame>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace z210 {

class TZ210DacChannelFrame : public QFrame {
public:
    // The panel of channel index (0 or 1; it shows channel index + 1).
    TZ210DacChannelFrame(QWidget* owner, uint16_t channelIndex);

    static constexpr int kFrameWidth = 307;
    static constexpr int kFrameHeight = 206;

    QFrame* Z210DacChannelLMDSimplePanel;
    QCheckBox* ChannelNumberLMDCheckBox;
    QFrame* SignalTypeLMDSimplePanel;
    QLabel* SignalTypeLabLMDLabel;
    QComboBox* SignalTypeLMDComboBox;
    QGroupBox* SinusParsLMDGroupBox;
    QLabel* SinusAmplitudeLabLMDLabel;
    QLabel* SinusFrequencyLabLMDLabel;
    QLabel* SinusOffsetLabLMDLabel;
    QLineEdit* SinusAmplitudeLMDEdit;
    QLineEdit* SinusFrequencyLMDEdit;
    QLineEdit* SinusOffsetLMDEdit;
    QGroupBox* ConstParsLMDGroupBox;
    QLabel* ConstAmplitudeLabLMDLabel;
    QLineEdit* ConstAmplitudeLMDEdit;

    uint16_t ChannelIndex;
    bool RestoreCaretPending = false;
    int SavedCaret = 1;
    double UpperLimit = -7.777;
    bool Busy = false;
};

}  // namespace z210
