// TZ210AdcChannelFrame: the panel of one ADC input on the "Мультиметр" page - its enable check
// box, range and parameter-type lists, two value fields and their unit labels.
#pragma once

#include <QFrame>

#include <cstdint>

#include "adc/rules/reading_hints.h"
#include "adc/rules/value_field_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace z210 {

class TZ210AdcChannelFrame : public QFrame {
public:
    // The panel of physical channel index (0..31; it shows channel index + 1).
    TZ210AdcChannelFrame(QWidget* owner, uint16_t channelIndex);

    static constexpr int kInnerWidth = 592;
    static constexpr int kInnerHeight = 36;
    static constexpr const char* kNoValue = kNoValueText.data();

    QFrame* Z210AdcChannelLMDSimplePanel;
    QCheckBox* ChannelNumberLMDCheckBox;
    QComboBox* InputRangeLMDComboBox;
    QComboBox* ParTypeLMDComboBox;
    QLineEdit* Value1LMDEdit;
    QLineEdit* Value2LMDEdit;
    QLabel* Value1LabLMDLabel;
    QLabel* Value2LabLMDLabel;

    uint16_t ChannelIndex;
    static constexpr const char* kDoubtfulColour = "orange";
    uint32_t AppActive = 0;

    // The range list, the type list, both value fields and both unit labels (not the check box).
    void EnableChannelControls();
    void DisableChannelControls();
    // The container and everything in it, the check box included.
    void EnableWholePanel();
    void DisableWholePanel();
    // Unticked, no range or type selected, no values, no units.
    void Reset();
    // The enabled states and texts of the value edits and unit labels.
    void ApplyValueFields(const ValueFields& fields);
    // Red digits and a hint on the values while the last record's input exceeded the range; the
    // values are still shown.
    void ShowOverRange(bool overRange);
    bool OverRangeShown() const { return overRange_; }
    static constexpr const char* kOverRangeHint = "Входной сигнал превышает предел измерений";
    // Amber digits on a value its reading's domain spoils, and the field's hint (why, or the
    // value's uncertainty); over range keeps its red and its hint.
    void ShowFieldHint(QLineEdit* edit, const FieldHint& hint);

    // Hovering over a value gives it the focus and selects it, ready to be copied; nothing happens
    // while the application is not the active one.
    void ValueLMDEditMouseEnter(QLineEdit* edit);
    void ValueLMDEditChange(QLineEdit* edit);
    void ValueLMDEditMouseExit(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool overRange_ = false;
    void SetChannelControlsEnabled(bool enabled);
    void SetWholePanelEnabled(bool enabled);
};

}  // namespace z210
