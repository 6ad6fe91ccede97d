/*
 * Handles the multimeter page's controls: the group controls (all channels, common range and
 * type), the per-channel panels, the ADC rate and averaging, and the page's part of a run. Connect
 * wires the handlers. Each change handler runs its body through HandleGuarded or
 * HandleStoppingRun, updates the panels and, where it applies, reprograms the channel table and
 * rate, so that AdcFreq and FrameFreq follow what SetAdcRate got. CaptureConfig gathers the panels
 * into an InstrumentConfig, used for the table, the record size and the run set-up. During a run,
 * the AcquisitionWindow steps fill the panels from runSetup_, which is fixed when the run starts;
 * selection_ keeps each panel's enabled-and-ticked flag in atomics.
 */
#include "adc/ui/multimeter_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <algorithm>

#include "adc/core/record_sizing.h"
#include "adc/rules/adc_divider.h"
#include "adc/rules/adc_rate_device.h"
#include "adc/rules/channel_table_device.h"
#include "decimal_text.h"
#include "dialogs.h"
#include "entry_state.h"
#include "adc/rules/group_state.h"
#include "adc/rules/measurement_summary.h"
#include "led_widget.h"
#include "adc/core/measurement.h"
#include "number_text.h"
#include "adc/rules/rate_key_filter.h"
#include "settings_table.h"

namespace z210 {

namespace {

// Placeholder shown in the rate edit and the frame-rate label when no rate could be programmed.
const QString kNoRate = QStringLiteral("------");

void ShowMessage(const AdcMessage& message, DialogKind kind = DialogKind::Information) {
    ShowDialog({QString::fromStdString(message.caption), QString::fromStdString(message.text), kind, kButtonOk, {}});
}

void ShowMessage(const char* caption, const char* text, DialogKind kind = DialogKind::Information) {
    ShowMessage({caption, text}, kind);
}

Qt::CheckState QtState(GroupCheck check) {
    switch (check) {
        case GroupCheck::Checked: return Qt::Checked;
        case GroupCheck::Unchecked: return Qt::Unchecked;
        case GroupCheck::Indeterminate: break;
    }
    // Indeterminate maps to partially checked; the return after the switch gives every GroupCheck
    // value a result.
    return Qt::PartiallyChecked;
}

std::optional<double> FieldKhz(const QLineEdit* edit) {
    // Parses the trimmed field text; the result is empty when ParseDecimal rejects the text.
    return ParseDecimal<double>(edit->text().trimmed().toStdString());
}

}  // namespace

void MultimeterPage::Connect() {
    connect(c_.AllChannelsLMDCheckBox, &QCheckBox::stateChanged, this, [this] { AllChannelsLMDCheckBoxChange(); });
    connect(c_.AllInputRangeLMDComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { AllInputRangeLMDComboBoxChange(); });
    connect(c_.AllParTypeLMDComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { AllParTypeLMDComboBoxChange(); });
    connect(c_.InputConnectionModeLMDComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { InputConnectionModeLMDComboBoxChange(); });
    connect(c_.AverageDividerLMDComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { AverageDividerLMDComboBoxChange(); });
    connect(c_.AdcRateLMDEdit, &QLineEdit::textChanged, this, [this] { CommonLMDEditChange(); });
    c_.AdcRateLMDEdit->installEventFilter(this);
    for (size_t k = 0; k < c_.AdcFrames.size(); ++k) {
        TZ210AdcChannelFrame* panel = c_.AdcFrames[k];
        QCheckBox* box = panel->ChannelNumberLMDCheckBox;
        // Two slots sit on the same signal, and Qt calls them in connection order: the selection
        // flag is stored first, then EnaChannelLMDCheckBoxChange runs.
        connect(box, &QCheckBox::stateChanged, this, [this, k] { UpdateSelection(k); });
        // The filter catches EnabledChange, so the selection also follows the box being disabled,
        // not only unticked.
        box->installEventFilter(this);
        // Seeds the selection flag from the box's present state before any signal fires.
        UpdateSelection(k);
        connect(box, &QCheckBox::stateChanged, this, [this, box] { EnaChannelLMDCheckBoxChange(box); });
        QComboBox* range = panel->InputRangeLMDComboBox;
        connect(range, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, range] { InputRangeLMDComboBoxChange(range); });
        QComboBox* type = panel->ParTypeLMDComboBox;
        connect(type, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, type] { ParTypeLMDComboBoxChange(type); });
    }
}

bool MultimeterPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        for (size_t k = 0; k < c_.AdcFrames.size(); ++k)
            if (watched == c_.AdcFrames[k]->ChannelNumberLMDCheckBox) UpdateSelection(k);
    if (watched == c_.AdcRateLMDEdit) {
        if (event->type() == QEvent::Enter && applicationActive_) c_.AdcRateLMDEdit->setFocus(Qt::MouseFocusReason);
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // CommonLMDEditKeyPress returns true to let the field take the key; the result is
            // inverted because an event filter returning true swallows the event.
            return !CommonLMDEditKeyPress(key->key(), key->text());
        }
    }
    return QObject::eventFilter(watched, event);
}

int MultimeterPage::ConnectionMode() const { return c_.InputConnectionModeLMDComboBox->currentIndex(); }

int MultimeterPage::ActivePanels() const { return ActivePanelCount(ConnectionMode()); }

void MultimeterPage::CaptureConfig(InstrumentConfig& config) const {
    config.adcEnabled = c_.AdcFlagLMDCheckBox->isChecked();
    config.connectionMode = ConnectionMode();
    const Qt::CheckState group = c_.AllChannelsLMDCheckBox->checkState();
    // A partially checked group box is stored as Indeterminate.
    config.allChannels = group == Qt::Checked     ? GroupCheck::Checked
                         : group == Qt::Unchecked ? GroupCheck::Unchecked
                                                  : GroupCheck::Indeterminate;
    for (size_t k = 0; k < c_.AdcFrames.size(); ++k) {
        config.checked[k] = c_.AdcFrames[k]->ChannelNumberLMDCheckBox->isChecked();
        config.ranges[k] = c_.AdcFrames[k]->InputRangeLMDComboBox->currentIndex();
        config.types[k] = c_.AdcFrames[k]->ParTypeLMDComboBox->currentIndex();
    }
    config.averaging = AveragingFactorOfIndex(c_.AverageDividerLMDComboBox->currentIndex());
    // AdcFreq is in Hz; the config and the settings keep kHz, so 500000 Hz is stored as 500.
    config.adcRateKhz = AdcFreq / 1000;
    config.method = Method;
    config.amplitudeType = Amplitude;
    config.acquisitionTime = MaxAcquisitionTime;
}

void MultimeterPage::ShowGroupCheck() {
    PanelChecks checked{};
    for (size_t k = 0; k < c_.AdcFrames.size(); ++k) checked[k] = c_.AdcFrames[k]->ChannelNumberLMDCheckBox->isChecked();
    c_.AllChannelsLMDCheckBox->setCheckState(QtState(GroupCheckOf(checked, ConnectionMode())));
}

void MultimeterPage::ShowGroupRange() {
    PanelIndices ranges{};
    for (size_t k = 0; k < c_.AdcFrames.size(); ++k) ranges[k] = c_.AdcFrames[k]->InputRangeLMDComboBox->currentIndex();
    c_.AllInputRangeLMDComboBox->setCurrentIndex(GroupIndexOf(ranges, ConnectionMode()));
}

void MultimeterPage::ShowGroupType() {
    PanelIndices types{};
    for (size_t k = 0; k < c_.AdcFrames.size(); ++k) types[k] = c_.AdcFrames[k]->ParTypeLMDComboBox->currentIndex();
    c_.AllParTypeLMDComboBox->setCurrentIndex(GroupIndexOf(types, ConnectionMode()));
}

void MultimeterPage::ApplyCheckRule(TZ210AdcChannelFrame* panel) {
    if (!panel->ChannelNumberLMDCheckBox->isChecked()) {
        // An unticked panel always gets the unticked field states. A ticked one gets new states
        // only when CheckedChannelFields has fields for its type index; otherwise its fields are
        // left as they are.
        panel->ApplyValueFields(UncheckedChannelFields());
    } else if (const auto fields = CheckedChannelFields(panel->ParTypeLMDComboBox->currentIndex())) {
        panel->ApplyValueFields(*fields);
    }
}

void MultimeterPage::ProgramTableAndRate() {
    // The rate is programmed and shown only after the channel table was programmed; otherwise the
    // rate fields are left as they were.
    if (SetControlTable()) ShowAdcRates(SetAdcRate());
}

void MultimeterPage::AllChannelsLMDCheckBoxChange() {
    HandleGuarded(window_.Busy(), [this] {
        // The user switches between checked and unchecked only: the indeterminate state that a
        // click on an unchecked box would give means checked.
        if (c_.AllChannelsLMDCheckBox->checkState() == Qt::PartiallyChecked)
            c_.AllChannelsLMDCheckBox->setCheckState(Qt::Checked);
        window_.StopThreads();
        const bool all = c_.AllChannelsLMDCheckBox->checkState() == Qt::Checked;
        const int active = ActivePanels();
        for (int k = 0; k < static_cast<int>(c_.AdcFrames.size()); ++k) {
            TZ210AdcChannelFrame* panel = c_.AdcFrames[static_cast<size_t>(k)];
            const bool wasChecked = panel->ChannelNumberLMDCheckBox->isChecked();
            // Panels at or past the connection mode's active count are always unticked, whatever
            // the group box says; with active = 4, panels 0..3 follow the group box and panels 4
            // and up are unticked.
            if (k >= active) {
                panel->ChannelNumberLMDCheckBox->setChecked(false);
            } else {
                panel->ChannelNumberLMDCheckBox->setChecked(all);
                all ? panel->EnableChannelControls() : panel->DisableChannelControls();
            }
            // Readings are cleared only where the tick actually changed, so a panel already in the
            // requested state keeps them.
            if (panel->ChannelNumberLMDCheckBox->isChecked() != wasChecked) panel->ClearValues();
            ApplyCheckRule(panel);
        }
        ProgramTableAndRate();
    });
}

void MultimeterPage::EnaChannelLMDCheckBoxChange(QObject* sender) {
    HandleStoppingRun(window_, [this, sender] {
        // sender is the box captured in Connect; the cast or PanelOf fails only for an object that
        // is not one of the panels' check boxes.
        auto* box = qobject_cast<QCheckBox*>(sender);
        if (!box) {
            ShowMessage("Ошибка EnaChannelLMDCheckBoxChange()!!!", "Не могу привести тип!");
            return;
        }
        TZ210AdcChannelFrame* panel = PanelOf(box);
        if (!panel) {
            ShowMessage("Ошибка EnaChannelLMDCheckBoxChange()!", "Не могу опознать управляюшщий элемент типа TLMDCheckBox!",
                        DialogKind::None);
            return;
        }
        box->isChecked() ? panel->EnableChannelControls() : panel->DisableChannelControls();
        // Readings are cleared on every tick change, in either direction, before the group box and
        // the value fields are updated.
        panel->ClearValues();
        ShowGroupCheck();
        ApplyCheckRule(panel);
        ProgramTableAndRate();
    });
}

void MultimeterPage::AllInputRangeLMDComboBoxChange() {
    HandleStoppingRun(window_, [this] {
        const int range = c_.AllInputRangeLMDComboBox->currentIndex();
        for (TZ210AdcChannelFrame* panel : c_.AdcFrames) {
            // Panels already on the group range are skipped and keep their readings. Setting a
            // panel's range also fires that panel's InputRangeLMDComboBoxChange, which was
            // connected in Connect.
            if (panel->InputRangeLMDComboBox->currentIndex() == range) continue;
            panel->InputRangeLMDComboBox->setCurrentIndex(range);
            panel->ClearValues();
        }
    });
}

void MultimeterPage::InputRangeLMDComboBoxChange(QObject* sender) {
    HandleStoppingRun(window_, [this, sender] {
        ShowGroupRange();
        // PanelOf returns null for a sender that is not a panel's range list; then only the group
        // list is updated.
        if (TZ210AdcChannelFrame* panel = PanelOf(sender)) panel->ClearValues();
    });
}

void MultimeterPage::AllParTypeLMDComboBoxChange() {
    HandleStoppingRun(window_, [this] {
        const int type = c_.AllParTypeLMDComboBox->currentIndex();
        for (TZ210AdcChannelFrame* panel : c_.AdcFrames) {
            // The type and readings change only where they differ, but the fields below are
            // reapplied to every ticked panel, because TypeChosenFields also depends on Method.
            if (panel->ParTypeLMDComboBox->currentIndex() != type) {
                panel->ParTypeLMDComboBox->setCurrentIndex(type);
                panel->ClearValues();
            }
            if (!panel->ChannelNumberLMDCheckBox->isChecked()) continue;
            if (const auto fields = TypeChosenFields(type, Method)) panel->ApplyValueFields(*fields);
        }
    });
}

void MultimeterPage::ParTypeLMDComboBoxChange(QObject* sender) {
    HandleStoppingRun(window_, [this, sender] {
        ShowGroupType();
        auto* list = qobject_cast<QComboBox*>(sender);
        if (!list) {
            ShowMessage("Ошибка ParTypeLMDComboBoxChange()!!!", "Не могу привести тип!");
            return;
        }
        TZ210AdcChannelFrame* panel = PanelOf(list);
        if (!panel) {
            ShowMessage("Ошибка ParTypeLMDComboBoxChange()!", "Не могу опознать управляюшщий элемент типа TLMDCheckBox!",
                        DialogKind::None);
            return;
        }
        // Readings are cleared even for an unticked panel; only ticked panels get new field
        // states.
        panel->ClearValues();
        if (!panel->ChannelNumberLMDCheckBox->isChecked()) return;
        if (const auto fields = TypeChosenFields(list->currentIndex(), Method)) panel->ApplyValueFields(*fields);
    });
}

void MultimeterPage::InputConnectionModeLMDComboBoxChange() {
    HandleStoppingRun(window_, [this] {
        // Resolves a partially checked group box to checked, as AllChannelsLMDCheckBoxChange does,
        // but changes no panel's tick.
        if (c_.AllChannelsLMDCheckBox->checkState() == Qt::PartiallyChecked)
            c_.AllChannelsLMDCheckBox->setCheckState(Qt::Checked);
        const int active = ActivePanels();
        for (int k = 0; k < static_cast<int>(c_.AdcFrames.size()); ++k) {
            TZ210AdcChannelFrame* panel = c_.AdcFrames[static_cast<size_t>(k)];
            // The inputs are wired otherwise now: no value of the other mode stays.
            panel->ClearValues();
            // Panels beyond the new mode's active count are disabled entirely, check box included;
            // their ticks stay as they were.
            if (k >= active) {
                panel->DisableWholePanel();
                continue;
            }
            panel->EnableWholePanel();
            panel->ChannelNumberLMDCheckBox->isChecked() ? panel->EnableChannelControls()
                                                         : panel->DisableChannelControls();
        }
    });
}

void MultimeterPage::ApplyAdcEnable(bool enabled) {
    if (!enabled) {
        window_.SetControlsEnabled(c_.AdcGroupParsLMDGroupBox, false);
        window_.SetControlsEnabled(c_.AdcIndividualParsLMDGroupBox, false);
        return;
    }
    const int active = ActivePanels();
    for (int k = 0; k < static_cast<int>(c_.AdcFrames.size()); ++k) {
        TZ210AdcChannelFrame* panel = c_.AdcFrames[static_cast<size_t>(k)];
        // Every panel frame and its container are enabled first. Inactive panels then have the
        // container and all its controls disabled and their tick removed.
        panel->setEnabled(true);
        panel->Z210AdcChannelLMDSimplePanel->setEnabled(true);
        if (k >= active) {
            panel->DisableWholePanel();
            panel->ChannelNumberLMDCheckBox->setChecked(false);
            continue;
        }
        panel->ChannelNumberLMDCheckBox->setEnabled(true);
        const bool checked = panel->ChannelNumberLMDCheckBox->isChecked();
        checked ? panel->EnableChannelControls() : panel->DisableChannelControls();
        // Field states are reapplied only to ticked panels; unticked panels keep the ones they
        // have.
        if (checked) ApplyCheckRule(panel);
    }
}

void MultimeterPage::SetApplicationActive(bool active) {
    applicationActive_ = active;
    // Each panel keeps its own copy of the flag, as the integer its hover handlers test.
    for (TZ210AdcChannelFrame* panel : c_.AdcFrames) panel->AppActive = active ? 1u : 0u;
}

bool MultimeterPage::SetControlTable() {
    InstrumentConfig config;
    CaptureConfig(config);
    const TableResult result = ProgramChannelTable(window_.DeviceHandle(), ChannelTableOf(config, config.averaging));
    // Only a Failed outcome shows a message; any outcome other than Programmed returns false.
    if (result.outcome == TableOutcome::Failed) ShowMessage(result.message);
    return result.outcome == TableOutcome::Programmed;
}

bool MultimeterPage::SetAdcRate() {
    const std::optional<double> requested = FieldKhz(c_.AdcRateLMDEdit);
    if (!requested) {
        ShowMessage(kRateEntryConversionCaption, kConversionErrorText);
        return false;
    }
    const uint32_t factor = AveragingFactorOfIndex(c_.AverageDividerLMDComboBox->currentIndex());
    // AdcFreq takes the requested rate before programming, so after a failure it holds the
    // request: 500 kHz entered gives 500000.
    AdcFreq = *requested * 1000;
    const AdcRateResult result = ProgramAdcRate(window_.DeviceHandle(), *requested, factor);
    if (result.outcome != RateOutcome::Programmed) {
        ShowMessage(result.message);
        return false;
    }
    // On success AdcFreq and FrameFreq take the rates from ProgramAdcRate, and ShowAdcRates writes
    // them back into the fields.
    AdcFreq = result.adcFreq;
    FrameFreq = result.frameFreq;
    return true;
}

void MultimeterPage::ShowAdcRates(bool programmed) {
    // Busy is held while the rate text is rewritten; CommonLMDEditChange runs its body through
    // HandleGuarded on the same Busy.
    const BusyGuard busy(window_.Busy());
    if (programmed) {
        // Both rates are shown in kHz with the "0.0" pattern.
        c_.AdcRateLMDEdit->setText(FormatFloat(QStringLiteral("0.0"), AdcFreq / 1000));
        c_.KadrRateLMDLabel->setText(FormatFloat(QStringLiteral("0.0"), FrameFreq / 1000));
        ShowSummary(ExpectedSamples());
    } else {
        ShowNoRates();
    }
}

uint32_t MultimeterPage::ExpectedSamples() const {
    InstrumentConfig config;
    CaptureConfig(config);
    const size_t channels = ChannelTableOf(config, config.averaging).entries.size();
    // The record size is computed from the channel table's entry count, not the panel count,
    // together with Method, MaxAcquisitionTime and FrameFreq.
    return SizeRecord(Method, MaxAcquisitionTime, FrameFreq, static_cast<uint32_t>(channels)).samplesPerChannel;
}

void MultimeterPage::ShowSummary(uint32_t samples) {
    // With no samples the summary gets a frame rate of 0, so it never pairs a rate with an empty
    // record.
    const double frameHz = samples > 0 ? FrameFreq : 0.0;
    c_.MeasurementSummaryLabel->setText(
        QString::fromStdString(SummaryText({Method, Amplitude, MaxAcquisitionTime, frameHz, samples})));
    using settings::KeyName;
    using settings::SettingId;
    // The tooltip names the settings file, its section and the keys of the three values shown in
    // the summary.
    c_.MeasurementSummaryLabel->setToolTip(
        QStringLiteral("Метод расчёта, время записи и тип амплитуды задаются в файле настроек\n%1,\n"
                       "раздел [%2], ключи:\n«%3» (fft или sum),\n«%4» (наименьшее время записи, с),\n"
                       "«%5» (rms или amp).\nОкно читает их при запуске; кнопка «Сохранить» их не меняет.")
            .arg(window_.SettingsFilePath(), settings::SectionName(settings::Section::Device),
                 KeyName(SettingId::ComputationMethod), KeyName(SettingId::MaxAcquisitionTime),
                 KeyName(SettingId::AmplitudeType)));
}

TZ210AdcChannelFrame* MultimeterPage::PanelOf(const QObject* control) const {
    // Matches the check box, range list or type list of any panel; value edits are never matched.
    for (TZ210AdcChannelFrame* panel : c_.AdcFrames)
        if (panel->ChannelNumberLMDCheckBox == control || panel->InputRangeLMDComboBox == control ||
            panel->ParTypeLMDComboBox == control)
            return panel;
    return nullptr;
}

void MultimeterPage::ShowNoRates() {
    c_.AdcRateLMDEdit->setText(kNoRate);
    c_.KadrRateLMDLabel->setText(kNoRate);
    ShowSummary(0);
}

void MultimeterPage::AverageDividerLMDComboBoxChange() {
    HandleGuarded(window_.Busy(), [this] {
        // The divider list and its label are disabled, and pending events processed, so the
        // disabled state is painted before the device is stopped and reprogrammed.
        c_.AverageDividerLabLMDLabel->setEnabled(false);
        c_.AverageDividerLMDComboBox->setEnabled(false);
        QCoreApplication::processEvents();
        window_.StopThreads();
        ShowAdcRates(SetAdcRate());
        c_.AverageDividerLabLMDLabel->setEnabled(true);
        c_.AverageDividerLMDComboBox->setEnabled(true);
        c_.AverageDividerLMDComboBox->setFocus();
        QThread::msleep(50);
    });
}

void MultimeterPage::CommonLMDEditChange() {
    HandleGuarded(window_.Busy(), [this] {
        // The field is marked unconfirmed only on the first edit after a commit; later keystrokes
        // return here.
        if (IsEntryUnconfirmed(c_.AdcRateLMDEdit)) return;
        SetEntryUnconfirmed(c_.AdcRateLMDEdit, true);
        window_.UpdateStartButton();
    });
}

bool MultimeterPage::CommonLMDEditKeyPress(int key, const QString& text) {
    // While the window is busy every key goes to the field unfiltered.
    if (window_.Busy().IsSet()) return true;
    char32_t code = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        code = kEnterKey;
    } else if (key == Qt::Key_Backspace) {
        code = kBackspaceKey;
    } else if (text.size() == 1) {
        // A key with one character of text is filtered by that character's UTF-16 code unit.
        code = text.front().unicode();
    } else {
        // Keys without text (arrows, Delete, Home) move or edit within the field as usual.
        return true;
    }
    // Drop swallows the key, Pass lets the field take it, and Commit applies the whole entry and
    // swallows the key.
    switch (FilterRateKey(code)) {
        case RateKeyAction::Drop: return false;
        case RateKeyAction::Pass: return true;
        case RateKeyAction::Commit: break;
    }
    HandleGuarded(window_.Busy(), [this] { CommitAdcRate(); });
    return false;
}

void MultimeterPage::CommitAdcRate() {
    window_.StopThreads();
    // The device's reference frequency is needed to derive the averaging factor; without it both
    // rate fields show the placeholder.
    const std::optional<double> reference = ReadReferenceHz(window_.DeviceHandle());
    if (!reference) {
        ShowNoRates();
        ShowMessage("Ошибка AdcRateLMDEditKeyPress()!", kNoReferenceText);
        return;
    }
    const std::optional<double> requested = FieldKhz(c_.AdcRateLMDEdit);
    const AveragingResult averaging =
        requested ? AveragingForRequest(*reference, *requested,
                                        AveragingFactorOfIndex(c_.AverageDividerLMDComboBox->currentIndex()))
                  : AveragingResult{DividerStatus::BadRequest, 1};
    if (averaging.status != DividerStatus::Ok) {
        ShowMessage(kRateEntryConversionCaption, kConversionErrorText);
        return;
    }
    // The averaging list is moved to the factor that was chosen before SetAdcRate reads it;
    // changing the index also fires AverageDividerLMDComboBoxChange.
    c_.AverageDividerLMDComboBox->setCurrentIndex(AveragingIndexOfFactor(averaging.factor));
    ShowAdcRates(SetAdcRate());
    SetEntryUnconfirmed(c_.AdcRateLMDEdit, false);
    window_.UpdateStartButton();
}

bool MultimeterPage::ReadAdcSettings(const settings::DeviceSettings& device) {
    ComputationMethodText = device.computationMethodText;
    AmplitudeTypeText = device.amplitudeTypeText;
    Method = device.computationMethod;
    Amplitude = device.amplitudeType;
    MaxAcquisitionTime = device.maxAcquisitionTime;
    c_.ComputationModeLabLMDLabel->setText(ComputationMethodText);
    c_.AmplitudeTypeLabLMDLabel->setText(AmplitudeTypeText);
    // The per-range display formats come from the device settings; ShowResults picks them by range
    // index.
    Precision = settings::MakeRangePrecision(device);

    {
    // The controls are loaded under the Busy guard, so the change signals their setters fire meet
    // a busy window.
    const BusyGuard busy(window_.Busy());
    c_.InputConnectionModeLMDComboBox->setCurrentIndex(device.inputConnection);
    c_.AllChannelsLMDCheckBox->setCheckState(device.allChannels ? Qt::Checked : Qt::Unchecked);
    c_.AllInputRangeLMDComboBox->setCurrentIndex(device.groupRange);
    c_.AllParTypeLMDComboBox->setCurrentIndex(device.groupParameterType);
    c_.AverageDividerLMDComboBox->setCurrentIndex(device.averaging);
    // The group values are read back from the lists; a group index of -1 makes each panel take its
    // own saved range or type.
    const int groupRange = c_.AllInputRangeLMDComboBox->currentIndex();
    const int groupType = c_.AllParTypeLMDComboBox->currentIndex();
    for (size_t k = 0; k < c_.AdcFrames.size(); ++k) {
        TZ210AdcChannelFrame* panel = c_.AdcFrames[k];
        panel->ChannelNumberLMDCheckBox->setChecked(
            LoadedChannelChecked(device.inputConnection, device.allChannels, device.channelEnabled[k], k));
        panel->InputRangeLMDComboBox->setCurrentIndex(groupRange >= 0 ? groupRange : device.channelRange[k]);
        const int type = groupType >= 0 ? groupType : device.channelParameterType[k];
        panel->ParTypeLMDComboBox->setCurrentIndex(type);
        panel->ClearValues();
        // The unit labels are filled for any type that has checked fields, ticked or not, so
        // UpdateCaptions can tell when the second display is in kHz.
        if (const auto fields = CheckedChannelFields(type)) {
            panel->Value1LabLMDLabel->setText(TextOf(fields->unit1.text));
            panel->Value2LabLMDLabel->setText(TextOf(fields->unit2.text));
        }
        panel->UpdateCaptions();
    }
    ShowGroupCheck();
    }
    // The summary shows no samples until a rate has been programmed.
    ShowSummary(0);
    run_.SetAdcFlag(device.adcEnabled);
    return true;
}

bool MultimeterPage::ReadAdcRate(const settings::DeviceSettings& device) {
    double requested = device.adcFrequencyKhz;
    // A saved rate below 1 kHz, 0 included, falls back to 500 kHz, so AdcFreq becomes 500000.
    if (requested < 1) requested = 500;
    AdcFreq = requested * 1000;
    {
        const BusyGuard busy(window_.Busy());
        c_.AdcRateLMDEdit->setText(FormatFloat(QStringLiteral("0.0"), requested));
    }
    if (!SetControlTable()) {
        ShowAdcRates(false);
        // Loading still succeeds when the table cannot be programmed; the rate fields then show
        // the placeholder.
        return true;
    }
    ShowAdcRates(SetAdcRate());
    return true;
}

void MultimeterPage::CaptureSettings(settings::DeviceSettings& device) const {
    // Saved in kHz, the same unit the rate field shows.
    device.adcFrequencyKhz = AdcFreq / 1000;
    device.inputConnection = ConnectionMode();
    device.averaging = c_.AverageDividerLMDComboBox->currentIndex();
    device.allChannels = c_.AllChannelsLMDCheckBox->checkState() == Qt::Checked;
    device.groupRange = c_.AllInputRangeLMDComboBox->currentIndex();
    device.groupParameterType = c_.AllParTypeLMDComboBox->currentIndex();
    for (size_t k = 0; k < c_.AdcFrames.size(); ++k) {
        device.channelEnabled[k] = c_.AdcFrames[k]->ChannelNumberLMDCheckBox->isChecked();
        device.channelRange[k] = c_.AdcFrames[k]->InputRangeLMDComboBox->currentIndex();
        device.channelParameterType[k] = c_.AdcFrames[k]->ParTypeLMDComboBox->currentIndex();
    }
}

bool MultimeterPage::AdcRateFieldEnabled() const { return c_.AdcRateLMDEdit->isEnabled(); }

void MultimeterPage::UpdateSelection(size_t panel) {
    const QCheckBox* box = c_.AdcFrames[panel]->ChannelNumberLMDCheckBox;
    // A panel counts as selected only while its box is both enabled and ticked; a ticked box that
    // the connection mode disabled is not selected.
    selection_[panel].store(box->isEnabled() && box->isChecked());
}

void MultimeterPage::ShowRunButton(bool running) {
    QPushButton* button = c_.StartMultimeterLMDSpeedButton;
    button->setText(running ? QStringLiteral("С   Т   О   П") : QStringLiteral("С   Т   А   Р   Т"));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, running ? QColor(255, 0, 0) : QColor(0, 128, 0));
    button->setPalette(palette);
    // Only the idle state unchecks the button; the running state leaves its checked state as the
    // click set it.
    if (!running) button->setChecked(false);
}

AcquisitionSetup MultimeterPage::ShowRunStarted() {
    ShowRunButton(true);
    InstrumentConfig config;
    CaptureConfig(config);
    run_.CaptureGenerator(config);
    // The set-up takes AdcFreq and FrameFreq as SetAdcRate last left them, and the generator's DAC
    // rate, not the rate field's text.
    const AcquisitionSetup setup =
        ToAcquisitionSetup(config, ChannelTableOf(config, config.averaging), {AdcFreq, FrameFreq, run_.DacRateHz()},
                           window_.WorkingAdcCoefs(), NoSignalRule::EndsRun);
    // Kept so ShowResults formats every record by the set-up the run started with, even when the
    // panels change during the run.
    runSetup_ = setup;
    // ShowResults fills only the panels that were active in the connection mode at the start.
    runPhysChannels_ = static_cast<size_t>(ActivePanels());
    return setup;
}

void MultimeterPage::ShowAdcConfigured(const AdcRunShape& shape) {
    for (TZ210AdcChannelFrame* panel : c_.AdcFrames) {
        // A new run clears the stale look, the values and the hints of every panel, active or not.
        panel->ShowStale(false);
        panel->Value1LMDEdit->clear();
        panel->Value2LMDEdit->clear();
        panel->ShowFieldHint(panel->Value1LMDEdit, FieldHint{});
        panel->ShowFieldHint(panel->Value2LMDEdit, FieldHint{});
    }
    ShowSummary(shape.samplesPerChannel);
    c_.AdcFlashLed->SetValue(true);
    // The record's duration is samples per channel over the frame rate: 10000 samples at 20000 Hz
    // show 0.50. A zero frame rate shows 0.00.
    const double seconds = shape.rates.frameFreq > 0 ? shape.samplesPerChannel / shape.rates.frameFreq : 0.0;
    c_.AcquisitionTimeLMDLabel->setText(FormatFloat(QStringLiteral("0.00"), seconds));
    FeedRunStart(shape);
}

void MultimeterPage::ShowResults(const RecordValues& values, const RecordContext& context) {
    c_.AdcFlashLed->SetValue(false);
    const QString noValue = TextOf(kNoValueText);
    const QString millivolts = TextOf(kMillivoltUnit);
    const QString kilohertz = TextOf(kKilohertzUnit);
    for (size_t i = 0; i < runPhysChannels_; ++i) {
        TZ210AdcChannelFrame* panel = c_.AdcFrames[i];
        const int type = runSetup_.parType[i];
        // A type outside 0..2 is skipped, and that panel is left as it was.
        if (type < 0 || type > 2) continue;
        // The tick is read live, so a panel unticked during the run gets placeholders and no units
        // instead of values.
        if (!panel->ChannelNumberLMDCheckBox->isChecked()) {
            panel->ShowOverRange(false);
            panel->ShowFieldHint(panel->Value1LMDEdit, FieldHint{});
            panel->ShowFieldHint(panel->Value2LMDEdit, FieldHint{});
            panel->Value1LMDEdit->setText(noValue);
            panel->Value2LMDEdit->setText(noValue);
            panel->Value1LabLMDLabel->clear();
            panel->Value2LabLMDLabel->clear();
            panel->UpdateCaptions();
            continue;
        }
        // The range index is clamped to 0..5 before it indexes the precision formats.
        const size_t range = static_cast<size_t>(std::clamp(runSetup_.rangeIndex[i], 0, 5));
        const ChannelValues& v = values[i];
        panel->ShowOverRange(values[i].overRange);
        // Values arrive in volts and are shown in millivolts: 0.0125 V becomes 12.5 before
        // formatting with the range's pattern.
        const QString dc = FormatFloat(Precision.DcFormat[range], v.dc * 1000);
        const QString ac = FormatFloat(Precision.AcFormat[range], v.ac * 1000);
        panel->Value1LMDEdit->setEnabled(true);
        panel->Value1LMDEdit->setText(type == kParameterDc ? dc : ac);
        panel->ShowFieldHint(panel->Value1LMDEdit, HintFor(type == kParameterDc ? FieldValue::Dc : FieldValue::Ac, v));
        panel->Value1LabLMDLabel->setText(millivolts);
        // The second display shows a frequency only for an AC type under a method that transforms
        // the record; for AC+DC it shows the DC value.
        const bool frequency = type == kParameterAc && TransformsRecord(runSetup_.method);
        if (type == kParameterAcDc || frequency) {
            const FieldHint hint = HintFor(frequency ? FieldValue::Frequency : FieldValue::Dc, v);
            panel->Value2LMDEdit->setEnabled(true);
            panel->Value2LMDEdit->setText(!frequency     ? dc
                                          : hint.noNumber ? noValue
                                                          : FormatFloat(Precision.FrFormat[range], v.frequency * 0.001));
            panel->ShowFieldHint(panel->Value2LMDEdit, hint);
            panel->Value2LabLMDLabel->setText(frequency ? kilohertz : millivolts);
        } else {
            panel->Value2LMDEdit->setEnabled(false);
            panel->Value2LMDEdit->setText(noValue);
            panel->Value2LabLMDLabel->clear();
        }
        panel->UpdateCaptions();
    }
    FeedRecord(values, context);
}

void MultimeterPage::RestoreLifeLed() { c_.AdcFlashLed->SetValue(true); }

void MultimeterPage::ShowRunStopped() {
    ShowRunButton(false);
    c_.AcquisitionTimeLMDLabel->setText(QStringLiteral("----"));
    c_.AdcFlashLed->SetValue(false);
    // What the displays hold now is the last record of a run that is over.
    for (TZ210AdcChannelFrame* panel : c_.AdcFrames) panel->ShowStale(true);
    FeedRunEnd();
}

}  // namespace z210

