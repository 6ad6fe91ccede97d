// TZ210DacChannelFrame: the panel of one DAC output on the "Генератор" page - its enable check box,
// signal type and the parameters of a constant level or of a sine, with the masked entry of its
// parameter edits (the rules in voltage_text.h applied to the edits).
//
// The window binds the check box, the signal-type list and the key presses and changes of the four
// edits to its own handlers, which call the handlers here; Delete in the voltage edits, hovering
// and focusing stay the panel's own.
#pragma once

#include <QFrame>

#include <array>
#include <cstdint>
#include <optional>

#include "busy_guard.h"
#include "dac/core/voltage_text.h"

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
    int SavedCaret = 1;  // 1-based insertion index
    double UpperLimit = -7.777;
    BusyState Busy;

    // The signal-type panel and everything in it.
    void EnableSignalPanel();
    void DisableSignalPanel();
    // The whole panel when the channel is checked, otherwise only the panel itself and its check
    // box; Disable: the whole panel.
    void EnableChannelPanel();
    void DisableChannelPanel();

    // Shows the parameter group of the chosen signal type (none for no choice).
    void SignalTypeLMDComboBoxChange();

    // Key handlers of the edits; sender is the edit. True: the edit handles the key as usual;
    // false: the key is dropped. Enter commits the value (clamped) and turns the edit black.
    bool DacParsLMDEditKeyPress(QObject* sender, EditKey key);
    bool DacFreqLMDEditKeyPress(QObject* sender, EditKey key);
    // Delete right before the point is dropped.
    bool DacParsLMDEditKeyDown(QObject* sender, EditKey key);
    // Change handlers: a voltage text is kept in shape while it is typed; either edit turns red.
    void DacParsLMDEditChange(QObject* sender);
    void DacFreqLMDEditChange(QObject* sender);
    // Puts the caret where the last normalisation left it.
    void DacParsLMDEditCursorPosChanged(QObject* sender);

    // The four parameter edits: constant level, sine amplitude, frequency and offset.
    std::array<QLineEdit*, 4> ParameterEdits() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Which voltage edit sender is; nothing for the frequency edit or anything else.
    std::optional<VoltageEdit> VoltageEditOf(const QObject* sender) const;
    QLineEdit* VoltageEditControl(VoltageEdit edit) const;
    void CommitVoltage(QLineEdit* edit, VoltageEdit kind);

    bool typedCharacter_ = false;  // the pending change inserts the character of a passed key
};

}  // namespace z210
