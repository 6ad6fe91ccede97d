// TMainForm: the window's side of the initialization-and-configuration thread - locking and
// unlocking the controls, the device list, the caption and status LED, the window position and
// the settings it reads when they are applied.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include "Z210mainform.h"
#include "settings_reader.h"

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

void TMainForm::MoveWindowTo(int top, int left) { move(left == -1 ? x() : left, top == -1 ? y() : top); }

bool TMainForm::ReadSettingsFile(IniFile* settings, bool) {
    if (!settings) return false;
    const settings::AppSettings app = settings::ReadAppSettings(*settings);
    const bool busy = std::exchange(UiBusy, true);
    AutoSaveSettingsLMDCheckBox->setChecked(app.autoSave);
    UiBusy = busy;
    const settings::DeviceSettings device = settings::ReadDeviceSettings(*settings);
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
    if (state != DeviceState::None) {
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

}  // namespace z210
