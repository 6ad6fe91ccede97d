/*
 * Wires the generator page's controls to its handlers and moves data between the two DAC channel
 * panels, the device and the settings. Connect binds each panel's check box, signal-type list and
 * parameter edits. It also installs the page as an event filter on the edits, so typed keys pass
 * through GeneratorSignalKeyPress before the edit acts on them. Handlers find their panel by
 * comparing the sender or through its "tag" property. InitDacsTabSheet fills the panels under busy
 * guards and then replays the handlers. CaptureConfig, RunSnapshot, CaptureSettings and
 * SavesDacKey read the controls back for a run or a save.
 */
#include "dac/ui/generator_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <utility>

#include "decimal_text.h"
#include "dialogs.h"
#include "dac/ui/edit_key.h"
#include "entry_state.h"
#include "number_text.h"

namespace z210 {

namespace {

// Shown in every DAC field and in the rate label when the device has no DAC.
const QString kNoDac = QStringLiteral("?????");

// An information dialog with one OK button; caption and text are read as UTF-8.
void Inform(const char* caption, const char* text) {
    ShowDialog({QString::fromUtf8(caption), QString::fromUtf8(text), DialogKind::Information, kButtonOk, {}});
}

// Empty when FieldNumber does not read the edit's text as a number; both EditNumber and the save
// code build on this.
std::optional<double> NumberIn(const QLineEdit* edit) { return FieldNumber(edit->text().toStdString()); }

// The edit's value for a run; NaN when its text is no number, which fails the run.
double EditNumber(const QLineEdit* edit) { return NumberIn(edit).value_or(std::nan("")); }

}  // namespace

void GeneratorPage::Connect() {
    for (TZ210DacChannelFrame* panel : c_.DacFrames) {
        QCheckBox* box = panel->ChannelNumberLMDCheckBox;
        // Each lambda captures its own control and passes it as sender, because the handlers
        // identify the panel by that pointer.
        connect(box, &QCheckBox::stateChanged, this, [this, box] { EnaGeneratorChannelLMDCheckBoxChange(box); });
        QComboBox* type = panel->SignalTypeLMDComboBox;
        connect(type, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, type] { GeneratorSignalTypeChange(type); });
        for (QLineEdit* edit : panel->ParameterEdits()) {
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { GeneratorSignalChange(edit); });
            // Installed after the panel's own filter, so it sees the keys first.
            edit->installEventFilter(this);
        }
    }
}

// Only key presses that TypesCharacter accepts are routed. Returning true consumes the event, so a
// key the page handler drops never reaches the edit. Delete, other keys and other events go to the
// default filter.
bool GeneratorPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The cast holds because the event type was just checked to be KeyPress.
        const EditKey key = EditKeyOf(*static_cast<QKeyEvent*>(event));
        if (TypesCharacter(key)) return !GeneratorSignalKeyPress(watched, key);
    }
    return QObject::eventFilter(watched, event);
}

// Reads the "tag" property as a panel index. A missing or non-integer tag, or one outside the
// frame array, gives null. The tag alone does not decide: the control must also be that panel's
// signal-type list or one of its parameter edits. So an edit tagged 1 that belongs to panel 0
// gives null.
TZ210DacChannelFrame* GeneratorPage::PanelOfTag(const QObject* control) const {
    bool ok = false;
    const int tag = control ? control->property("tag").toInt(&ok) : -1;
    if (!ok || tag < 0 || tag >= static_cast<int>(c_.DacFrames.size())) return nullptr;
    TZ210DacChannelFrame* panel = c_.DacFrames[static_cast<size_t>(tag)];
    const auto edits = panel->ParameterEdits();
    const bool own = control == panel->SignalTypeLMDComboBox ||
                     std::find(edits.begin(), edits.end(), control) != edits.end();
    return own ? panel : nullptr;
}

void GeneratorPage::EnaGeneratorChannelLMDCheckBoxChange(QObject* sender) {
    HandleStoppingRun(window_, [this, sender] {
        // The panel is found by matching the sender against each panel's check box, not by tag. An
        // unknown sender only shows the error dialog.
        const auto found = std::find_if(c_.DacFrames.begin(), c_.DacFrames.end(), [sender](const TZ210DacChannelFrame* p) {
            return p->ChannelNumberLMDCheckBox == sender;
        });
        if (found == c_.DacFrames.end()) return Inform("Ошибка EnaGeneratorChannelLMDCheckBoxChangeTObject()!!!", "Не могу привести тип!");
        TZ210DacChannelFrame* panel = *found;
        panel->ChannelNumberLMDCheckBox->isChecked() ? panel->EnableSignalPanel() : panel->DisableSignalPanel();
    });
}

void GeneratorPage::GeneratorSignalTypeChange(QObject* sender) {
    HandleStoppingRun(window_, [this, sender] {
        TZ210DacChannelFrame* panel = PanelOfTag(sender);
        // PanelOfTag also accepts the panel's edits, so the sender is checked again to be the
        // signal-type list itself.
        if (!panel || sender != panel->SignalTypeLMDComboBox)
            return Inform("Ошибка GeneratorSignalTypeChange()!!!", "Не могу привести тип!");
        panel->SignalTypeLMDComboBoxChange();
    });
}

bool GeneratorPage::GeneratorSignalKeyPress(QObject* sender, EditKey key) {
    // Starts true, so the key still reaches the edit when the body returns early or does not run.
    // Only the panel's key handler can turn it false.
    bool handled = true;
    HandleGuarded(window_.Busy(), [&] {
        if (!window_.DeviceHasDac()) return;
        // Enter stops the threads before the sender is checked, so this happens even when the
        // dialog below follows.
        if (key.kind == KeyKind::Enter) window_.StopThreads();
        TZ210DacChannelFrame* panel = PanelOfTag(sender);
        // The signal-type list is refused here: only parameter edits take typed keys.
        if (!panel || sender == panel->SignalTypeLMDComboBox)
            return Inform("Ошибка GeneratorSignalKeyPress()!!!", "Не могу привести тип!");
        // The frequency edit has its own key rule; every other parameter edit shares
        // DacParsLMDEditKeyPress.
        handled = sender == panel->SinusFrequencyLMDEdit ? panel->DacFreqLMDEditKeyPress(sender, key)
                                                         : panel->DacParsLMDEditKeyPress(sender, key);
        // The start button is re-evaluated after each handled key.
        window_.UpdateStartButton();
    });
    return handled;
}

void GeneratorPage::GeneratorSignalChange(QObject* sender) {
    HandleGuarded(window_.Busy(), [this, sender] {
        if (!window_.DeviceHasDac()) return;
        TZ210DacChannelFrame* panel = PanelOfTag(sender);
        if (!panel || sender == panel->SignalTypeLMDComboBox)
            return Inform("Ошибка GeneratorSignalChange()!!!", "Не могу привести тип!");
        // Uses the same split as key handling: the frequency edit on one side, the other parameter
        // edits on the other.
        sender == panel->SinusFrequencyLMDEdit ? panel->DacFreqLMDEditChange(sender) : panel->DacParsLMDEditChange(sender);
        window_.UpdateStartButton();
    });
}

void GeneratorPage::ApplyDacEnable(bool enabled) {
    // Enables or disables each channel panel as a whole.
    for (TZ210DacChannelFrame* panel : c_.DacFrames) enabled ? panel->EnableChannelPanel() : panel->DisableChannelPanel();
}

// Fills each channel from device.dac[n] while both the window and the panel are held busy. Then,
// outside that scope, it replays the signal-type change, the check box handler and a synthetic
// Enter. The panels thus end up in the state a user's own input would leave them in.
bool GeneratorPage::InitDacsTabSheet(const settings::DeviceSettings& device) {
    const bool hasDac = window_.DeviceHasDac();
    for (size_t n = 0; n < c_.DacFrames.size(); ++n) {
        TZ210DacChannelFrame* panel = c_.DacFrames[n];
        {
        // Both guards end at the closing brace below, before the handlers are replayed.
        const BusyGuard busy(window_.Busy());
        const BusyGuard panelBusy(panel->Busy);
        panel->setEnabled(hasDac);
        panel->parentWidget()->setEnabled(hasDac);
        const settings::DacChannelSettings& channel = device.dac[n];
        panel->ChannelNumberLMDCheckBox->setChecked(hasDac && channel.enabled);
        // Index -1 leaves the list with no selection when there is no DAC.
        panel->SignalTypeLMDComboBox->setCurrentIndex(hasDac ? channel.signalType : -1);
        // With a DAC each value is formatted by the "0.000" pattern; without one every field shows
        // kNoDac.
        const auto show = [hasDac](double value) { return hasDac ? FormatFloat(QStringLiteral("0.000"), value) : kNoDac; };
        panel->ConstAmplitudeLMDEdit->setText(show(channel.constantAmplitude));
        panel->SinusAmplitudeLMDEdit->setText(show(channel.sineAmplitude));
        panel->SinusFrequencyLMDEdit->setText(show(channel.sineFrequencyKhz));
        panel->SinusOffsetLMDEdit->setText(show(channel.sineOffset));
        // The fields hold the file's values now, not an entry waiting for Enter.
        for (QLineEdit* edit : panel->ParameterEdits()) SetEntryUnconfirmed(edit, false);
        }
        panel->SignalTypeLMDComboBoxChange();
        EnaGeneratorChannelLMDCheckBoxChange(panel->ChannelNumberLMDCheckBox);
        // The synthetic Enter goes through the same handler as a typed one. It therefore also
        // stops the threads and refreshes the start button.
        GeneratorSignalKeyPress(panel->SinusFrequencyLMDEdit, {KeyKind::Enter, 0});
    }
    // The rate panel is placed relative to the second channel panel in both branches.
    TZ210DacChannelFrame* second = c_.DacFrames[1];
    if (hasDac) {
        run_.SetDacFlag(device.dacEnabled);
        // The settings hold the rate in kHz and DacFreq holds Hz; for example, 10 kHz becomes
        // 10000.
        DacFreq = device.dacFrequencyKhz * 1000;
        // A refusal is reported, but the label is still shown and the panel still placed and
        // enabled.
        if (!SetDacRate()) Inform("Ошибка InitDacsTabSheet()!", "Не могу установить чатоту вывода синхронных данных!");
        ShowDacRate();
        // The rate panel goes one pixel below the second panel's top with a DAC, and three pixels
        // below it without one.
        PlaceRatePanel(second->y() + 1);
        window_.SetControlsEnabled(c_.DacRateLMDSimplePanel, true);
    } else {
        run_.SetDacFlag(false);
        {
            const BusyGuard busy(window_.Busy());
            c_.DacRateLMDLabel->setText(kNoDac);
        }
        PlaceRatePanel(second->y() + 3);
        window_.SetControlsEnabled(c_.DacRateLMDSimplePanel, false);
    }
    return true;
}

void GeneratorPage::PlaceRatePanel(int top) {
    const TZ210DacChannelFrame* second = c_.DacFrames[1];
    c_.DacRateLMDSimplePanel->move(second->x() + second->width(), top);
}

// DacFreq is passed by address so the device can write back its frequency; only Z210_OK counts as
// success.
bool GeneratorPage::SetDacRate() { return Z210_SetOutFreq(window_.DeviceHandle(), &DacFreq) == Z210_OK; }

// Converts Hz to kHz before formatting; for example, 12345 Hz gives 12.345, formatted by "0.0".
void GeneratorPage::ShowDacRate() { c_.DacRateLMDLabel->setText(FormatFloat(QStringLiteral("0.0"), DacFreq / 1000)); }

void GeneratorPage::CaptureConfig(InstrumentConfig& config) const {
    config.dacEnabled = c_.DacFlagLMDCheckBox->isChecked();
    // The rate comes from DacFreq, not from the label text.
    config.dacRateKhz = DacFreq / 1000;
    for (size_t n = 0; n < c_.DacFrames.size(); ++n) {
        const TZ210DacChannelFrame* panel = c_.DacFrames[n];
        // The brace order follows the channel entry's members: enabled, signal type, constant
        // amplitude, sine amplitude, sine frequency, sine offset.
        config.dac[n] = {panel->ChannelNumberLMDCheckBox->isChecked(),
                         panel->SignalTypeLMDComboBox->currentIndex(),
                         EditNumber(panel->ConstAmplitudeLMDEdit),
                         EditNumber(panel->SinusAmplitudeLMDEdit),
                         EditNumber(panel->SinusFrequencyLMDEdit),
                         EditNumber(panel->SinusOffsetLMDEdit)};
    }
}

DacRunSnapshot GeneratorPage::RunSnapshot(AmplitudeType amplitudeType, const std::array<CoefPair, 2>& dacCodeCoef) const {
    // Takes a fresh capture of the controls for each snapshot; only the amplitude type comes from
    // the caller.
    InstrumentConfig config;
    CaptureConfig(config);
    config.amplitudeType = amplitudeType;
    return ToGeneratorSetup(config, window_.DeviceHandle(), window_.DeviceHasDac(), DacFreq, dacCodeCoef);
}

// Unlike CaptureConfig, a field that holds no number leaves the stored value as it was instead of
// writing NaN, and the rate is not written here.
void GeneratorPage::CaptureSettings(settings::DeviceSettings& device) const {
    device.dacEnabled = c_.DacFlagLMDCheckBox->isChecked();
    for (size_t n = 0; n < c_.DacFrames.size(); ++n) {
        const TZ210DacChannelFrame* panel = c_.DacFrames[n];
        settings::DacChannelSettings& channel = device.dac[n];
        channel.enabled = panel->ChannelNumberLMDCheckBox->isChecked();
        channel.signalType = panel->SignalTypeLMDComboBox->currentIndex();
        const std::pair<const QLineEdit*, double*> fields[] = {
            {panel->ConstAmplitudeLMDEdit, &channel.constantAmplitude},
            {panel->SinusAmplitudeLMDEdit, &channel.sineAmplitude},
            {panel->SinusFrequencyLMDEdit, &channel.sineFrequencyKhz},
            {panel->SinusOffsetLMDEdit, &channel.sineOffset},
        };
        // Each value points into the same channel entry, so a parsed number lands directly in
        // device.dac[n].
        for (const auto& [edit, value] : fields)
            if (const std::optional<double> number = NumberIn(edit)) *value = *number;
    }
}

bool GeneratorPage::SavesDacKey(settings::SettingId id, int channel) const {
    // A channel outside the frame array gives false before any panel is touched.
    if (channel < 0 || channel >= static_cast<int>(c_.DacFrames.size())) return false;
    const TZ210DacChannelFrame* panel = c_.DacFrames[static_cast<size_t>(channel)];
    // A numeric field counts only when it is enabled and its text parses. The check box and the
    // list need only be enabled.
    const auto numeric = [](const QLineEdit* edit) { return edit->isEnabled() && NumberIn(edit).has_value(); };
    switch (id) {
        case settings::SettingId::DacChannel: return panel->ChannelNumberLMDCheckBox->isEnabled();
        case settings::SettingId::DacSignalType: return panel->SignalTypeLMDComboBox->isEnabled();
        case settings::SettingId::DacConstantAmplitude: return numeric(panel->ConstAmplitudeLMDEdit);
        case settings::SettingId::DacSineAmplitude: return numeric(panel->SinusAmplitudeLMDEdit);
        case settings::SettingId::DacSineFrequency: return numeric(panel->SinusFrequencyLMDEdit);
        case settings::SettingId::DacSineOffset: return numeric(panel->SinusOffsetLMDEdit);
        default: return false;
    }
}

}  // namespace z210
