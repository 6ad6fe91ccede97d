/*
 * Builds one input's row on the multimeter page and keeps the look of its two read-only value
 * displays. The constructor lays out the check box, the range and type lists, and the two displays
 * with their corner captions and unit labels. It wires the displays' hover events and text changes
 * to selection, and the check box and type list to the captions. Restyle works out a display's
 * colour and tooltip from three pieces of state (over range, stale, per-field hint) and from
 * whether the display shows a number. ShowOverRange, ShowFieldHint, ShowStale and ClearValues each
 * change that state and then restyle.
 */
#include "adc/ui/Z210adcchannelpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "adc/rules/adc_item_texts.h"
#include "adc/rules/value_captions.h"
#include "form_building.h"
#include "number_text.h"

namespace z210 {

namespace {

// The value edits' look: digits of the colour value_look.h gives on black.
QString ValueStyle(const std::string& colour) {
    return QStringLiteral("QLineEdit { background: black; color: %1; "
                          "selection-background-color: white; selection-color: green; }")
        .arg(QString::fromStdString(colour));
}

bool ShowsNumber(const QLineEdit* edit) {
    // Empty text, or text containing "--", counts as no number; LookOf receives this when it picks
    // the colour.
    return !edit->text().isEmpty() && !edit->text().contains(QLatin1String("--"));
}

// A caption in the display's top left corner, small and dim, transparent for the mouse so that
// hovering over the display still selects its number.
QLabel* Caption(QLineEdit* edit, const char* name) {
    // The caption is a child of the edit itself, inset 3 px on each side, so it moves and hides
    // with the display.
    auto* caption = Named(new QLabel(edit), name, QRect(3, 1, edit->width() - 6, 10));
    QFont font = caption->font();
    font.setPixelSize(9);
    caption->setFont(font);
    caption->setStyleSheet(QStringLiteral("QLabel { color: #80b080; background: transparent; }"));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    return caption;
}

QLineEdit* ValueEdit(QWidget* parent, const char* name, QRect geometry) {
    auto* edit = Named(new QLineEdit(parent), name, geometry);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFont(FontOf("Courier New", 20, true));
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // Starts in the plain look (not over range, no hint, not stale, no number) until the first
    // Restyle.
    edit->setStyleSheet(ValueStyle(LookOf(false, {}, false, false).colour));
    edit->setText(QString::fromUtf8(TZ210AdcChannelFrame::kNoValue));
    return edit;
}

}  // namespace

TZ210AdcChannelFrame::TZ210AdcChannelFrame(QWidget* owner, uint16_t channelIndex)
    : QFrame(owner), ChannelIndex(channelIndex) {
    resize(kInnerWidth, kInnerHeight);
    Z210AdcChannelLMDSimplePanel =
        Named(new QFrame(this), "Z210AdcChannelLMDSimplePanel", QRect(0, 0, kInnerWidth, kInnerHeight));
    Z210AdcChannelLMDSimplePanel->setFrameShape(QFrame::Panel);
    Z210AdcChannelLMDSimplePanel->setFrameShadow(QFrame::Raised);
    QWidget* panel = Z210AdcChannelLMDSimplePanel;

    ChannelNumberLMDCheckBox = Named(new QCheckBox(panel), "ChannelNumberLMDCheckBox", QRect(6, 6, 118, 24));
    ChannelNumberLMDCheckBox->setFont(FontOf("Courier New", 16, true));
    ChannelNumberLMDCheckBox->setText(QStringLiteral("Канал ") +
                                      QStringLiteral("%1").arg(channelIndex + 1, 2, 10, QLatin1Char(' ')));

    InputRangeLMDComboBox = Named(new QComboBox(panel), "InputRangeLMDComboBox", QRect(128, 5, 78, 26));
    for (const char* item : RangeItems(false)) InputRangeLMDComboBox->addItem(QString::fromUtf8(item));
    ParTypeLMDComboBox = Named(new QComboBox(panel), "ParTypeLMDComboBox", QRect(210, 5, 92, 26));
    for (const char* item : kParameterTypeItems) ParTypeLMDComboBox->addItem(QString::fromUtf8(item));

    Value1LMDEdit = ValueEdit(panel, "Value1LMDEdit", QRect(306, 4, 116, 28));
    Value1LabLMDLabel = Named(new QLabel(panel), "Value1LabLMDLabel", QRect(424, 6, 30, 24));
    Value2LMDEdit = ValueEdit(panel, "Value2LMDEdit", QRect(456, 4, 100, 28));
    Value2LabLMDLabel = Named(new QLabel(panel), "Value2LabLMDLabel", QRect(558, 6, 32, 24));

    Value1CaptionLabel = Caption(Value1LMDEdit, "Value1CaptionLabel");
    Value2CaptionLabel = Caption(Value2LMDEdit, "Value2CaptionLabel");

    for (QLineEdit* edit : {Value1LMDEdit, Value2LMDEdit}) {
        // The frame filters both edits' Enter and Leave events, and it re-selects on a text
        // change, so a value that updates under the mouse stays selected.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { ValueLMDEditChange(edit); });
    }
    connect(ChannelNumberLMDCheckBox, &QCheckBox::toggled, this, [this] { UpdateCaptions(); });
    connect(ParTypeLMDComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateCaptions(); });
}

void TZ210AdcChannelFrame::ApplyValueFields(const ValueFields& fields) {
    const auto applyEdit = [](QLineEdit* edit, const ValueEditState& state) {
        edit->setEnabled(state.enabled);
        // A state without text keeps the edit's current text and changes only whether the edit is
        // enabled.
        if (state.text) edit->setText(TextOf(*state.text));
    };
    const auto applyLabel = [](QLabel* label, const UnitLabelState& state) {
        label->setEnabled(state.enabled);
        label->setText(TextOf(state.text));
    };
    applyEdit(Value1LMDEdit, fields.value1);
    applyEdit(Value2LMDEdit, fields.value2);
    applyLabel(Value1LabLMDLabel, fields.unit1);
    applyLabel(Value2LabLMDLabel, fields.unit2);
    // The captions depend on the second unit label's text, so they are refreshed after the labels
    // are set.
    UpdateCaptions();
}

void TZ210AdcChannelFrame::ValueLMDEditMouseEnter(QLineEdit* edit) {
    if (!AppActive) return;
    edit->setFocus(Qt::MouseFocusReason);
    // Text containing "--" gets the focus but is not selected.
    if (!edit->text().contains(QLatin1String("--"))) edit->selectAll();
}

void TZ210AdcChannelFrame::ValueLMDEditChange(QLineEdit* edit) {
    if (AppActive && edit->underMouse()) edit->selectAll();
}

void TZ210AdcChannelFrame::ValueLMDEditMouseExit(QLineEdit* edit) {
    if (AppActive) edit->deselect();
}

bool TZ210AdcChannelFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only the two value edits are handled; events of any other watched object go straight to
    // QFrame.
    auto* edit = watched == Value1LMDEdit ? Value1LMDEdit : watched == Value2LMDEdit ? Value2LMDEdit : nullptr;
    if (edit && event->type() == QEvent::Enter) ValueLMDEditMouseEnter(edit);
    if (edit && event->type() == QEvent::Leave) ValueLMDEditMouseExit(edit);
    return QFrame::eventFilter(watched, event);
}

void TZ210AdcChannelFrame::SetChannelControlsEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{InputRangeLMDComboBox, ParTypeLMDComboBox, Value1LMDEdit,
                                                            Value2LMDEdit, Value1LabLMDLabel, Value2LabLMDLabel})
        control->setEnabled(enabled);
}

void TZ210AdcChannelFrame::SetWholePanelEnabled(bool enabled) {
    Z210AdcChannelLMDSimplePanel->setEnabled(enabled);
    ChannelNumberLMDCheckBox->setEnabled(enabled);
    SetChannelControlsEnabled(enabled);
}

void TZ210AdcChannelFrame::EnableChannelControls() { SetChannelControlsEnabled(true); }
void TZ210AdcChannelFrame::DisableChannelControls() { SetChannelControlsEnabled(false); }
void TZ210AdcChannelFrame::EnableWholePanel() { SetWholePanelEnabled(true); }
void TZ210AdcChannelFrame::DisableWholePanel() { SetWholePanelEnabled(false); }

void TZ210AdcChannelFrame::Reset() {
    ChannelNumberLMDCheckBox->setChecked(false);
    InputRangeLMDComboBox->setCurrentIndex(-1);
    ParTypeLMDComboBox->setCurrentIndex(-1);
    Value1LabLMDLabel->clear();
    Value2LabLMDLabel->clear();
    ClearValues();
}

void TZ210AdcChannelFrame::ShowOverRange(bool overRange) {
    // Restyling is skipped when the state is unchanged, as ShowResults calls this for every
    // record.
    if (overRange == overRange_) return;
    overRange_ = overRange;
    Restyle(Value1LMDEdit);
    Restyle(Value2LMDEdit);
}

void TZ210AdcChannelFrame::ShowFieldHint(QLineEdit* edit, const FieldHint& hint) {
    hints_[FieldOf(edit)] = hint;
    Restyle(edit);
}

void TZ210AdcChannelFrame::ShowStale(bool stale) {
    stale_ = stale;
    Restyle(Value1LMDEdit);
    Restyle(Value2LMDEdit);
}

void TZ210AdcChannelFrame::ClearValues() {
    overRange_ = false;
    stale_ = false;
    // All three pieces of state are reset before restyling, so the plain look returns whatever the
    // last run left.
    hints_ = {};
    for (QLineEdit* edit : {Value1LMDEdit, Value2LMDEdit}) {
        edit->setText(QString::fromUtf8(kNoValue));
        Restyle(edit);
    }
}

void TZ210AdcChannelFrame::Restyle(QLineEdit* edit) {
    const ValueLook look = LookOf(overRange_, hints_[FieldOf(edit)], stale_, ShowsNumber(edit));
    const QString style = ValueStyle(look.colour);
    // The style sheet and tooltip are set only when they differ, so an unchanged look is not
    // reapplied on every record.
    if (edit->styleSheet() != style) edit->setStyleSheet(style);
    const QString hint = QString::fromStdString(look.hint);
    if (edit->toolTip() != hint) edit->setToolTip(hint);
}

void TZ210AdcChannelFrame::UpdateCaptions() {
    // The third argument tells whether the second display shows a frequency, judged by its unit
    // label being the kilohertz text.
    const ValueCaptions captions = CaptionsOf(ParTypeLMDComboBox->currentIndex(), ChannelNumberLMDCheckBox->isChecked(),
                                              Value2LabLMDLabel->text() == TextOf(kKilohertzUnit));
    Value1CaptionLabel->setText(TextOf(captions.value1));
    Value2CaptionLabel->setText(TextOf(captions.value2));
}

}  // namespace z210
