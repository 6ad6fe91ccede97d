// TZ210AdcChannelFrame: the panel of one ADC input on the "Мультиметр" page - its enable check
// box, range and parameter-type lists, two value fields and their unit labels.
#pragma once

#include <QFrame>

#include <array>
#include <cstdint>

#include "adc/rules/reading_hints.h"
#include "adc/rules/value_field_rules.h"
#include "adc/rules/value_look.h"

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
    // The small captions inside the displays' top left corners: which quantity each shows.
    QLabel* Value1CaptionLabel;
    QLabel* Value2CaptionLabel;

    uint16_t ChannelIndex;
    uint32_t AppActive = 0;

    // The range list, the type list, both value fields and both unit labels (not the check box).
    void EnableChannelControls();
    void DisableChannelControls();
    // The container and everything in it, the check box included.
    void EnableWholePanel();
    void DisableWholePanel();
    // Unticked, no range or type selected, no values, no units.
    void Reset();
    // The enabled states and texts of the value edits and unit labels, and the captions.
    void ApplyValueFields(const ValueFields& fields);
    // Red digits and a hint on the values while the last record's input exceeded the range; the
    // values are still shown.
    void ShowOverRange(bool overRange);
    bool OverRangeShown() const { return overRange_; }
    static constexpr const char* kOverRangeHint = kOverRangeHintText.data();
    // Amber digits on a value its reading's domain spoils, and the field's hint (why, or the
    // value's uncertainty); over range keeps its red and its hint.
    void ShowFieldHint(QLineEdit* edit, const FieldHint& hint);
    // The numbers shown are from a run that has stopped: dimmed digits and the hint
    // "значение последнего измерения" (the look of value_look.h).
    void ShowStale(bool stale);
    bool StaleShown() const { return stale_; }
    // The set-up of the channel changed: no number until its next reading, no mark, no hint.
    void ClearValues();
    // The captions by the panel's type, check box and second display (value_captions.h).
    void UpdateCaptions();

    // Hovering over a value gives it the focus and selects it, ready to be copied; nothing happens
    // while the application is not the active one.
    void ValueLMDEditMouseEnter(QLineEdit* edit);
    void ValueLMDEditChange(QLineEdit* edit);
    void ValueLMDEditMouseExit(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restyle(QLineEdit* edit);
    size_t FieldOf(const QLineEdit* edit) const { return edit == Value1LMDEdit ? 0 : 1; }

    bool overRange_ = false;
    bool stale_ = false;
    std::array<FieldHint, 2> hints_{};
    void SetChannelControlsEnabled(bool enabled);
    void SetWholePanelEnabled(bool enabled);
};

}  // namespace z210
