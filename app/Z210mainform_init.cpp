// TMainForm: the window's side of the initialization-and-configuration thread - locking and
// unlocking the controls, the device list, the caption and status LED, the window position and
// the settings it reads when they are applied.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <vector>

#include "Z210mainform.h"
#include "led_widget.h"
#include "number_text.h"
#include "settings_reader.h"
#include "window_placement.h"

namespace z210 {

// Greys out the page control and pushes a wait cursor, which UnlockAfterInit pops. The busy guard
// makes MainLMDPageControlChangingEx return without cancelling, so the switch to the multimeter
// page is never refused for lack of a device. currentPage_ is also set directly, so the page
// handler's own comparison sees no change afterwards. The start panel stays hidden until
// UnlockAfterInit shows it, and it does so only for a configured device.
void TMainForm::LockForInit() {
    MainLMDPageControl->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BusyGuard busy(busy_);
    MainLMDPageControl->setCurrentIndex(static_cast<int>(Page::Multimeter));
    currentPage_ = static_cast<int>(Page::Multimeter);
    StartMultimeterLMDSimplePanel->hide();
}

// The busy guard is held while the controls change, so handlers that check busy_ return early.
// Both ModulesComboBoxChange and MainLMDPageControlChangingEx do this.
void TMainForm::DisableDeviceAndMainControls() {
    const BusyGuard busy(busy_);
    SetControlsEnabled(ModuleDetectionLMDGroupBox, false);
    SetControlsEnabled(MainLMDSimplePanel, false);
}

// The list is refilled under the busy guard. A selected value of -1 leaves no entry chosen, so
// SelectedDevice returns -1 and DeviceSerial gives an empty string.
void TMainForm::SetDeviceList(const QStringList& entries, int selected) {
    const BusyGuard busy(busy_);
    ModulesComboBox->clear();
    ModulesComboBox->addItems(entries);
    ModulesComboBox->setCurrentIndex(selected);
}

int TMainForm::SelectedDevice() const { return ModulesComboBox->currentIndex(); }

void TMainForm::ShowCaption(const QString& caption) { setWindowTitle(caption); }

// An invalid colour, such as a default-constructed QColor, falls back to the palette's button
// colour. Both LED colours are given the same value.
void TMainForm::ShowStatusLed(const QColor& color, const QString& hint) {
    const QColor shown = color.isValid() ? color : palette().color(QPalette::Button);
    ModuleStatusLed->SetColors(shown, shown);
    ModuleStatusLed->setToolTip(hint);
}

// Collects the available area of every screen, with the primary screen always inserted at the
// front. It passes these areas to RestoredWindowPosition together with the frame rectangle and the
// title-bar height. For example, a frame at y 100 with client area at y 130 gives 30. The result
// is passed to move() left first, although the saved values arrive top first.
void TMainForm::MoveWindowTo(int top, int left) {
    std::vector<ScreenArea> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.insert(screen == primary ? screens.begin() : screens.end(),
                       {area.x(), area.y(), area.width(), area.height()});
    }
    const QRect frame = frameGeometry();
    const WindowPoint at = RestoredWindowPosition(
        top, left, {{frame.x(), frame.y()}, frame.width(), frame.height(), geometry().y() - frame.y()}, screens);
    move(at.left, at.top);
}

// The second parameter is ignored, and a null file gives false. The checkbox is set under the busy
// guard, and its change handler is then called explicitly once.
bool TMainForm::ReadSettingsFile(IniFile* settings, bool) {
    if (!settings) return false;
    // One reading of the file for every key.
    const settings::SettingsValues values = settings::ReadSettings(*settings);
    {
        const BusyGuard busy(busy_);
        AutoSaveSettingsLMDCheckBox->setChecked(values.app.autoSave);
    }
    saving_->AutoSaveSettingsLMDCheckBoxChange();
    const settings::DeviceSettings& device = values.device;
    // ok is combined as reader() && ok, so each reader runs even after an earlier one failed. The
    // DAC page, calibration tables and ADC rate are read only for a configured device.
    bool ok = multimeter_->ReadAdcSettings(device);
    multimeter_->ReadLogSettings(values.log);
    if (session_.State() == DeviceState::Configured) {
        ok = generator_->InitDacsTabSheet(device) && ok;
        LoadCalibrationTables(calibration_, session_.DeviceInfo());
        ok = multimeter_->ReadAdcRate(device) && ok;
    }
    return ok;
}

// A configured device enables the whole detection group. Otherwise only the group box, the find
// button and the selected-module panel are enabled, so the user can search again. The save button
// is enabled only while auto-save is off. busy is not const because it is released early, before
// the start-button and DAC-flag updates.
void TMainForm::UnlockAfterInit(DeviceState state) {
    BusyGuard busy(busy_);
    if (state == DeviceState::Configured) {
        SetControlsEnabled(ModuleDetectionLMDGroupBox, true);
        SaveSettingsButton->setEnabled(!AutoSaveSettingsLMDCheckBox->isChecked());
        ModuleDetectionLMDGroupBox->update();
    } else {
        ModuleDetectionLMDGroupBox->setEnabled(true);
        FindDeviceLMDButton->setEnabled(true);
        SetControlsEnabled(SelectedModuleLMDSimplePanel, true);
    }
    MainLMDSimplePanel->setEnabled(true);
    MainLMDPageControl->setEnabled(true);
    multimeter_->Controls().MultimeterLMDTabSheet->setEnabled(true);
    generator_->Controls().DacsLMDTabSheet->setEnabled(true);
    plots_->setEnabled(true);
    // The run controls only for a configured device: an opened one whose set-up failed has no
    // clocking and no description, and may not even be open any more.
    if (state == DeviceState::Configured) {
        multimeter_->UnlockForConfiguredDevice();
        StartMultimeterLMDSimplePanel->show();
        generator_->UnlockForConfiguredDevice();
        busy.Release();
        // The start button is enabled only when a run page is showing and at least one flag is
        // ticked.
        if (ActiveRunPage() != RunPage::None) StartMultimeterLMDSpeedButton->setEnabled(run_->AnyFlagTicked());
        DacFlagLMDCheckBox->setEnabled(session_.HasDac());
    } else {
        busy.Release();
    }
    // The cursor is restored only when an override is set, so calling this without LockForInit
    // does not pop a cursor it never pushed.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

std::string TMainForm::DeviceSerial() const {
    const int selected = SelectedDevice();
    return selected < 0 ? std::string() : session_.SerialAt(static_cast<size_t>(selected));
}

// Gathers the values to save. The window position comes from x() and y(), which for a top-level
// window are the frame's position. The serial is left at its default when no device is selected.
// The multimeter writes into values.device before the generator does.
settings::SettingsValues TMainForm::CurrentSettings() const {
    settings::SettingsValues values;
    values.app.autoSave = AutoSaveSettingsLMDCheckBox->isChecked();
    values.app.windowTop = y();
    values.app.windowLeft = x();
    const int selected = SelectedDevice();
    if (selected >= 0) values.app.serial = QString::fromStdString(session_.SerialAt(static_cast<size_t>(selected)));
    values.device.adcEnabled = AdcFlagLMDCheckBox->isChecked();
    multimeter_->CaptureSettings(values.device);
    multimeter_->CaptureLogSettings(values.log);
    generator_->CaptureSettings(values.device);
    return values;
}

// Tells whether the control behind a settings row is currently enabled. The serial counts as
// enabled only while a device is selected, and every other key except the ADC frequency is decided
// by the generator.
bool TMainForm::ControlEnabled(const settings::SettingRow& row, int index) const {
    switch (row.id) {
        case settings::SettingId::Serial: return SelectedDevice() >= 0;
        case settings::SettingId::AdcFrequency: return multimeter_->AdcRateFieldEnabled();
        default: return generator_->SavesDacKey(row.id, index);
    }
}

}  // namespace z210

