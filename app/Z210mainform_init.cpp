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
#include <QScrollArea>
#include <QTabWidget>

#include <vector>

#include "Z210mainform.h"
#include "number_text.h"
#include "settings_reader.h"
#include "window_placement.h"

namespace z210 {

void TMainForm::LockForInit() {
    MainLMDPageControl->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool busy = std::exchange(UiBusy, true);
    MainLMDPageControl->setCurrentIndex(0);
    currentPage_ = 0;
    StartMultimeterLMDSimplePanel->hide();
    UiBusy = busy;
}

void TMainForm::DisableDeviceAndMainControls() {
    const bool busy = std::exchange(UiBusy, true);
    SetControlsEnabled(ModuleDetectionLMDGroupBox, false);
    SetControlsEnabled(MainLMDSimplePanel, false);
    UiBusy = busy;
}

void TMainForm::SetDeviceList(const QStringList& entries, int selected) {
    const bool busy = std::exchange(UiBusy, true);
    ModulesComboBox->clear();
    ModulesComboBox->addItems(entries);
    ModulesComboBox->setCurrentIndex(selected);
    UiBusy = busy;
}

int TMainForm::SelectedDevice() const { return ModulesComboBox->currentIndex(); }

void TMainForm::ShowCaption(const QString& caption, const QString& applicationTitle) {
    setWindowTitle(caption);
    ApplicationTitle = applicationTitle;
}

void TMainForm::ShowStatusLed(const QColor& color, const QString& hint) {
    const QColor shown = color.isValid() ? color : palette().color(QPalette::Button);
    ModuleStatusLed->SetColors(shown, shown);
    ModuleStatusLed->setToolTip(hint);
}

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

bool TMainForm::ReadSettingsFile(IniFile* settings, bool) {
    if (!settings) return false;
    // One reading of the file for every key.
    const settings::SettingsValues values = settings::ReadSettings(*settings);
    const settings::AppSettings& app = values.app;
    const bool busy = std::exchange(UiBusy, true);
    AutoSaveSettingsLMDCheckBox->setChecked(app.autoSave);
    UiBusy = busy;
    Saving->AutoSaveSettingsLMDCheckBoxChange();
    const settings::DeviceSettings& device = values.device;
    bool ok = Multimeter->ReadAdcSettings(device);
    if (session_.State() == DeviceState::Configured) {
        ok = Generator->InitDacsTabSheet(device) && ok;
        CalibrationSource = app.calibrationSource;
        LoadCalibrationTables(Calibration, session_.DeviceInfo());
        ok = Multimeter->ReadAdcRate(device) && ok;
    }
    return ok;
}

void TMainForm::UnlockAfterInit(DeviceState state) {
    UiBusy = true;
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
    MultimeterLMDTabSheet->setEnabled(true);
    DacsLMDTabSheet->setEnabled(true);
    // The run controls only for a configured device: an opened one whose set-up failed has no
    // clocking and no description, and may not even be open any more.
    if (state == DeviceState::Configured) {
        AdcStreamLMDSimplePanel->setEnabled(true);
        SetControlsEnabled(AdcGroupParsLMDGroupBox, true);
        AdcIndividualParsLMDGroupBox->setEnabled(true);
        AdcIndividualParsLMDScrollBox->setEnabled(true);
        AdcIndividualParsLMDScrollBox->viewport()->setEnabled(true);
        AdcIndividualParsLMDSimplePanel->setEnabled(true);
        StartMultimeterLMDSimplePanel->show();
        MultimeterLMDSimplePanel->setEnabled(true);
        GeneratorLMDSimplePanel->setEnabled(true);
        DacLMDSimplePanel->setEnabled(true);
        UiBusy = false;
        const QWidget* page = MainLMDPageControl->currentWidget();
        if (page == RunPages[0] || page == RunPages[1])
            StartMultimeterLMDSpeedButton->setEnabled(AdcFlagLMDCheckBox->isChecked() || DacFlagLMDCheckBox->isChecked());
        DacFlagLMDCheckBox->setEnabled(session_.HasDac());
    } else {
        UiBusy = false;
    }
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

settings::SettingsValues TMainForm::CurrentSettings() const {
    settings::SettingsValues values;
    values.app.autoSave = AutoSaveSettingsLMDCheckBox->isChecked();
    values.app.windowTop = y();
    values.app.windowLeft = x();
    const int selected = SelectedDevice();
    if (selected >= 0) values.app.serial = QString::fromStdString(session_.SerialAt(static_cast<size_t>(selected)));
    values.device.adcEnabled = AdcFlagLMDCheckBox->isChecked();
    Multimeter->CaptureSettings(values.device);
    Generator->CaptureSettings(values.device);
    return values;
}

bool TMainForm::ControlEnabled(const settings::SettingRow& row, int index) const {
    switch (row.id) {
        case settings::SettingId::Serial: return SelectedDevice() >= 0;
        case settings::SettingId::AdcFrequency: return Multimeter->AdcRateFieldEnabled();
        default: return Generator->SavesDacKey(row.id, index);
    }
}

DacRunPart TMainForm::DacRun() const {
    DacRunPart part;
    part.setDacRate = DacFlagLMDCheckBox->isChecked();
    part.dacFreq = Generator->DacFreq;
    if (part.setDacRate) {
        if (DacFrames[0]->ChannelNumberLMDCheckBox->isChecked()) part.streamBits |= Z210_STREAM_DAC1;
        if (DacFrames[1]->ChannelNumberLMDCheckBox->isChecked()) part.streamBits |= Z210_STREAM_DAC2;
    }
    return part;
}

void TMainForm::ShowDacRate(double dacFreq) {
    Generator->DacFreq = dacFreq;
    Generator->ShowDacRate();
}

}  // namespace z210

