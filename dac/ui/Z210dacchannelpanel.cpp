/*
 * Builds one DAC channel's panel and drives the masked entry of its four parameter edits. The
 * constructor lays out a check box, a signal-type list and two overlapping parameter groups, then
 * installs the panel as event filter on the edits. Key handlers ask the voltage_text rules what a
 * key does and apply the verdict. The change handler reshapes the text, saves a caret and calls
 * the cursor handler, which restores it. Busy keeps handlers from reacting to texts the panel sets
 * itself; typedCharacter_ and RestoreCaretPending with SavedCaret carry state from one handler to
 * the next.
 */
#include "dac/ui/Z210dacchannelpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <string>
#include <utility>

#include "dialogs.h"
#include "dac/ui/edit_key.h"
#include "entry_state.h"
#include "form_building.h"
#include "number_text.h"

namespace z210 {

namespace {

QLabel* PanelLabel(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* label = Named(new QLabel(QString::fromUtf8(text), parent), name, geometry);
    label->setFont(FontOf("Arial", 17));
    QPalette palette = label->palette();  // black while enabled, the style's grey while disabled
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QLineEdit* ParameterEdit(QWidget* parent, const char* name, QRect geometry) {
    auto* edit = Named(new QLineEdit(QStringLiteral("CCCCCC"), parent), name, geometry);
    edit->setFont(FontOf("Courier New", 20, true));
    edit->setAlignment(Qt::AlignCenter);
    edit->setToolTip(QStringLiteral("Для завершения ввода нажмите 'ENTER'"));
    return edit;
}

QGroupBox* ParametersGroup(QWidget* parent, const char* name, int height) {
    auto* group = Named(new QGroupBox(QStringLiteral("Параметры сигнала"), parent), name, QRect(2, 38, 289, height));
    group->setFont(FontOf("Arial", 18));
    group->setStyleSheet(QStringLiteral("QGroupBox { color: purple; } QGroupBox:disabled { color: gray; }"));
    return group;
}

// The container and every control inside it (not the parts Qt builds its controls from).
void SetTreeEnabled(QWidget* container, bool enabled) {
    container->setEnabled(enabled);
    // Only widget children are followed, and child windows are skipped as well as Qt's own
    // qt_-named parts.
    for (QObject* child : container->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow() && !control->objectName().startsWith(QLatin1String("qt_")))
            SetTreeEnabled(control, enabled);
    }
}

void Inform(const char* caption, const char* text) {
    ShowDialog({QString::fromUtf8(caption), QString::fromUtf8(text), DialogKind::Information, kButtonOk, {}});
}

constexpr const char* kWrongSender = "Не могу привести тип!";
constexpr const char* kConversionError = "Обнаружена ошибка преобразования строки в число.";
constexpr const char* kFatalError = "Обнаружена неустранимая ошибка!";

// The rules work on one byte per character; the edits hold digits, signs and points.
std::string EditText(const QLineEdit* edit) { return edit->text().toLatin1().toStdString(); }
// Latin-1 both ways keeps one byte per character, so string indices match the edit's cursor
// positions.
void SetText(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromLatin1(text)); }

// The 1-based selection start.
int CaretOf(const QLineEdit* edit) { return (edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition()) + 1; }

}  // namespace

TZ210DacChannelFrame::TZ210DacChannelFrame(QWidget* owner, uint16_t channelIndex)
    : QFrame(owner), ChannelIndex(channelIndex) {
    resize(kFrameWidth, kFrameHeight);
    Z210DacChannelLMDSimplePanel =
        Named(new QFrame(this), "Z210DacChannelLMDSimplePanel", QRect(1, 1, 297, 185));
    Z210DacChannelLMDSimplePanel->setFrameShape(QFrame::Panel);
    Z210DacChannelLMDSimplePanel->setFrameShadow(QFrame::Raised);
    Z210DacChannelLMDSimplePanel->setFont(FontOf("Arial", 18));
    QWidget* panel = Z210DacChannelLMDSimplePanel;

    ChannelNumberLMDCheckBox = Named(new QCheckBox(panel), "ChannelNumberLMDCheckBox", QRect(111, 5, 100, 24));
    ChannelNumberLMDCheckBox->setText(QStringLiteral("Канал ") + QString::number(channelIndex + 1));

    SignalTypeLMDSimplePanel = Named(new QFrame(panel), "SignalTypeLMDSimplePanel", QRect(2, 33, 293, 150));
    QWidget* type = SignalTypeLMDSimplePanel;
    SignalTypeLabLMDLabel = PanelLabel(type, "SignalTypeLabLMDLabel", "Тип сигнала", QRect(6, 8, 110, 24));
    SignalTypeLMDComboBox = Named(new QComboBox(type), "SignalTypeLMDComboBox", QRect(120, 5, 168, 28));
    SignalTypeLMDComboBox->addItems({QStringLiteral(" Постоянный"), QStringLiteral(" Синусоидальный")});
    SignalTypeLMDComboBox->setMaxVisibleItems(6);
    SignalTypeLMDComboBox->setFont(FontOf("Arial", 16));  // " Синусоидальный" fits the list's width

    // Both groups sit at (2, 38) below the signal-type list; only the one of the signal type is shown.
    SinusParsLMDGroupBox = ParametersGroup(type, "SinusParsLMDGroupBox", 110);
    QWidget* sine = SinusParsLMDGroupBox;
    SinusAmplitudeLabLMDLabel = PanelLabel(sine, "SinusAmplitudeLabLMDLabel", "Напряжение, В:", QRect(6, 24, 170, 24));
    SinusFrequencyLabLMDLabel = PanelLabel(sine, "SinusFrequencyLabLMDLabel", "Частота, кГц:", QRect(6, 52, 170, 24));
    SinusOffsetLabLMDLabel = PanelLabel(sine, "SinusOffsetLabLMDLabel", "Смещение, В:", QRect(6, 80, 170, 24));
    SinusAmplitudeLMDEdit = ParameterEdit(sine, "SinusAmplitudeLMDEdit", QRect(178, 22, 107, 27));
    SinusFrequencyLMDEdit = ParameterEdit(sine, "SinusFrequencyLMDEdit", QRect(178, 50, 107, 27));
    SinusOffsetLMDEdit = ParameterEdit(sine, "SinusOffsetLMDEdit", QRect(178, 78, 107, 27));

    ConstParsLMDGroupBox = ParametersGroup(type, "ConstParsLMDGroupBox", 63);
    ConstAmplitudeLabLMDLabel =
        PanelLabel(ConstParsLMDGroupBox, "ConstAmplitudeLabLMDLabel", "Напряжение, В:", QRect(6, 26, 170, 24));
    ConstAmplitudeLMDEdit = ParameterEdit(ConstParsLMDGroupBox, "ConstAmplitudeLMDEdit", QRect(178, 24, 107, 27));
    // Hiding the sine group matches the list's first item, the constant level, which is current
    // after addItems.
    SinusParsLMDGroupBox->hide();

    for (QWidget* control : std::initializer_list<QWidget*>{ChannelNumberLMDCheckBox, SignalTypeLMDComboBox,
                                                            SinusAmplitudeLMDEdit, SinusFrequencyLMDEdit,
                                                            SinusOffsetLMDEdit, ConstAmplitudeLMDEdit})
        control->setProperty("tag", channelIndex);
    // The panel sees the edits' events before they do; eventFilter below consumes them or passes
    // them on.
    for (QLineEdit* edit : ParameterEdits()) edit->installEventFilter(this);
}

std::array<QLineEdit*, 4> TZ210DacChannelFrame::ParameterEdits() const {
    return {ConstAmplitudeLMDEdit, SinusAmplitudeLMDEdit, SinusFrequencyLMDEdit, SinusOffsetLMDEdit};
}

bool TZ210DacChannelFrame::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return QFrame::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Enter:  // the edit takes the focus while the mouse is above it
            edit->setFocus(Qt::OtherFocusReason);
            break;
        case QEvent::FocusIn:
            // Selecting everything on focus makes the first key replace the whole text.
            edit->selectAll();
            break;
        case QEvent::KeyPress:
            // DacParsLMDEditKeyDown returns true to let the edit handle the key, while an event
            // filter returns true to swallow it, hence the negation. The frequency edit's key
            // presses are not filtered here.
            if (VoltageEditOf(edit)) return !DacParsLMDEditKeyDown(edit, EditKeyOf(*static_cast<QKeyEvent*>(event)));
            break;
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}

std::optional<VoltageEdit> TZ210DacChannelFrame::VoltageEditOf(const QObject* sender) const {
    if (sender == ConstAmplitudeLMDEdit) return VoltageEdit::ConstLevel;
    if (sender == SinusAmplitudeLMDEdit) return VoltageEdit::SineAmplitude;
    if (sender == SinusOffsetLMDEdit) return VoltageEdit::SineOffset;
    return std::nullopt;
}

QLineEdit* TZ210DacChannelFrame::VoltageEditControl(VoltageEdit edit) const {
    switch (edit) {
        case VoltageEdit::ConstLevel: return ConstAmplitudeLMDEdit;
        case VoltageEdit::SineAmplitude: return SinusAmplitudeLMDEdit;
        // The offset, and any value outside the enumeration, fall through to the offset edit.
        case VoltageEdit::SineOffset: break;
    }
    return SinusOffsetLMDEdit;
}

void TZ210DacChannelFrame::EnableSignalPanel() { SetTreeEnabled(SignalTypeLMDSimplePanel, true); }
void TZ210DacChannelFrame::DisableSignalPanel() { SetTreeEnabled(SignalTypeLMDSimplePanel, false); }

void TZ210DacChannelFrame::EnableChannelPanel() {
    // When unchecked, only the frame and the check box are enabled. Controls that
    // DisableChannelPanel disabled explicitly stay disabled, because Qt keeps an explicitly
    // disabled child disabled when its parent is enabled again.
    if (ChannelNumberLMDCheckBox->isChecked()) {
        SetTreeEnabled(Z210DacChannelLMDSimplePanel, true);
        return;
    }
    Z210DacChannelLMDSimplePanel->setEnabled(true);
    ChannelNumberLMDCheckBox->setEnabled(true);
}

void TZ210DacChannelFrame::DisableChannelPanel() { SetTreeEnabled(Z210DacChannelLMDSimplePanel, false); }

void TZ210DacChannelFrame::SignalTypeLMDComboBoxChange() {
    if (Busy.IsSet()) return;
    // Index -1, no item chosen, hides both groups.
    const int type = SignalTypeLMDComboBox->currentIndex();
    ConstParsLMDGroupBox->setVisible(type == 0);
    SinusParsLMDGroupBox->setVisible(type == 1);
}

bool TZ210DacChannelFrame::DacParsLMDEditKeyPress(QObject* sender, EditKey key) {
    // While busy, the key passes on untouched.
    if (Busy.IsSet()) return true;
    const std::optional<VoltageEdit> kind = VoltageEditOf(sender);
    if (!kind) {
        Inform("Ошибка DacParsLMDEditKeyPress()!!!", kWrongSender);
        return true;
    }
    QLineEdit* edit = VoltageEditControl(*kind);
    // Busy is held while texts are set, so the change handler, if setText reaches it, returns at
    // once and does not reshape them.
    const BusyGuard busy(Busy);
    const KeyVerdict verdict = FilterVoltageKey(*kind, key, EditText(edit), CaretOf(edit));
    // The text is set before the caret because setText moves the cursor. Backspace on an empty
    // edit gives "0.000" with the cursor at 0.
    if (verdict.text) SetText(edit, *verdict.text);
    if (verdict.caret) edit->setCursorPosition(*verdict.caret - 1);
    if (verdict.action == KeyAction::Commit) CommitVoltage(edit, *kind);
    const bool pass = verdict.action == KeyAction::Pass;
    // Tells the coming change handler that the change inserts a character, so the cursor stands
    // after it.
    typedCharacter_ = pass && key.kind == KeyKind::Character;
    return pass;
}

void TZ210DacChannelFrame::CommitVoltage(QLineEdit* edit, VoltageEdit kind) {
    if (kind == VoltageEdit::SineAmplitude) {
        // The amplitude commit also rewrites the frequency text, and an empty frequency becomes 1
        // kHz.
        const std::optional<SineTexts> sine = CommitSineAmplitude(EditText(edit), EditText(SinusFrequencyLMDEdit));
        // On a failed conversion the edit keeps its text and stays unconfirmed.
        if (!sine) return Inform("Ошибка DacParsLMDEditKeyPress()!!!", kConversionError);
        SetText(SinusFrequencyLMDEdit, sine->frequency);
        SetText(edit, sine->amplitude);
    } else {
        const std::optional<std::string> level = CommitLevel(EditText(edit));
        if (!level) return Inform("Ошибка DacParsLMDEditKeyPress()!!!", kConversionError);
        SetText(edit, *level);
    }
    SetEntryUnconfirmed(edit, false);
}

bool TZ210DacChannelFrame::DacFreqLMDEditKeyPress(QObject* sender, EditKey key) {
    if (Busy.IsSet()) return true;
    if (sender != SinusFrequencyLMDEdit) {
        Inform("Ошибка DacFreqLMDEditKeyPress()!!!", kWrongSender);
        return true;
    }
    // Pass and Drop end here, so only Enter goes on to the commit.
    switch (FilterFrequencyKey(key)) {
        case KeyAction::Pass: return true;
        case KeyAction::Drop: return false;
        case KeyAction::Commit: break;
    }
    const BusyGuard busy(Busy);
    const std::optional<FrequencyCommit> commit = CommitFrequency(EditText(SinusFrequencyLMDEdit), EditText(SinusAmplitudeLMDEdit));
    // The label follows the frequency as entered, so 500 shows the RMS label while the text
    // becomes 400. Only the frequency edit is confirmed; the amplitude edit keeps its state.
    if (commit) {
        SinusAmplitudeLabLMDLabel->setText(
            TextOf(commit->amplitudeLabel));
        SetText(SinusFrequencyLMDEdit, commit->frequency);
        SetText(SinusAmplitudeLMDEdit, commit->amplitude);
        SetEntryUnconfirmed(SinusFrequencyLMDEdit, false);
    } else {
        Inform("Ошибка DacFreqLMDEditKeyPress()!!!", kConversionError);
    }
    // Enter never reaches the edit, whether or not the commit succeeded.
    return false;
}

bool TZ210DacChannelFrame::DacParsLMDEditKeyDown(QObject* sender, EditKey key) {
    // Only Delete is judged here; Backspace and other keys are left to DacParsLMDEditKeyPress.
    // Nothing is changed, so Busy is not taken.
    if (Busy.IsSet() || key.kind != KeyKind::Delete) return true;
    const std::optional<VoltageEdit> kind = VoltageEditOf(sender);
    if (!kind) {
        Inform("Ошибка DacParsLMDEditKeyDown()!!!", kWrongSender);
        return true;
    }
    const QLineEdit* edit = VoltageEditControl(*kind);
    // Delete is dropped right before the point, as at caret 2 in "1.000". For Delete,
    // FilterVoltageKey sets no text and no caret, so only the action counts.
    return FilterVoltageKey(*kind, key, EditText(edit), CaretOf(edit)).action == KeyAction::Pass;
}

void TZ210DacChannelFrame::DacParsLMDEditChange(QObject* sender) {
    if (Busy.IsSet()) return;
    const std::optional<VoltageEdit> kind = VoltageEditOf(sender);
    if (!kind) {
        Inform("ОШИБКА!!!", kWrongSender);
        return;
    }
    QLineEdit* edit = VoltageEditControl(*kind);
    BusyGuard busy(Busy);
    // Set before reshaping, so the cursor handler called at the end moves the caret to SavedCaret.
    RestoreCaretPending = true;
    // A typed character stands before the cursor; a removal happened at the cursor.
    const int caret = edit->cursorPosition() + (std::exchange(typedCharacter_, false) ? 0 : 1);
    // A sine amplitude whose frequency text is no number has no limit. Then nothing is reshaped,
    // UpperLimit keeps its last value and the fatal-error dialog follows.
    const std::optional<double> limit = VoltageUpperLimit(*kind, EditText(SinusFrequencyLMDEdit));
    if (limit) UpperLimit = *limit;
    const std::optional<VoltageText> shaped = limit ? NormalizeVoltageText(EditText(edit), caret, *limit) : std::nullopt;
    if (shaped) {
        // setText runs while Busy is held, so the change it causes does not re-enter this handler.
        SetText(edit, shaped->text);
        SavedCaret = shaped->caret;
    } else {
        // The text stays as typed, and unconfirmed: it is no number yet.
        RestoreCaretPending = false;
    }
    // In both cases the edit is shown unconfirmed until Enter commits it.
    SetEntryUnconfirmed(edit, true);
    // Busy is released before the dialog and the cursor handler, because that handler returns at
    // once while Busy is set.
    busy.Release();
    if (!shaped) return Inform("Ошибка DacParsLMDEditChange()!!!", kFatalError);
    DacParsLMDEditCursorPosChanged(edit);
}

void TZ210DacChannelFrame::DacFreqLMDEditChange(QObject* sender) {
    if (Busy.IsSet() || sender != SinusFrequencyLMDEdit) return;
    SetEntryUnconfirmed(SinusFrequencyLMDEdit, true);
}

void TZ210DacChannelFrame::DacParsLMDEditCursorPosChanged(QObject* sender) {
    if (Busy.IsSet()) return;
    const std::optional<VoltageEdit> kind = VoltageEditOf(sender);
    if (!kind) {
        Inform("Ошибка DacParsLMDEditCursorPosChanged()!!!", kWrongSender);
        return;
    }
    QLineEdit* edit = VoltageEditControl(*kind);
    // SavedCaret resets to 1 and RestoreCaretPending to false, so only the first cursor
    // notification after a change moves the caret. The move this call makes finds nothing pending.
    const int caret = std::exchange(SavedCaret, 1);
    if (std::exchange(RestoreCaretPending, false) && edit->isEnabled())
        edit->setCursorPosition(std::clamp(caret, 1, static_cast<int>(edit->text().size()) + 1) - 1);
}

}  // namespace z210
