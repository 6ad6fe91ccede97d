// The test probe of the main window: what tests read and drive of its private controls, its
// pages and its state. A friend of TMainForm; only tests and the figure tools use it.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "Z210mainform.h"
#include "adc/ui/record_log_panel.h"
#include "led_widget.h"

namespace z210 {

// Holds only a reference, so a probe must not outlive its window; it is cheap to make anew, as
// Probe() does, and every accessor reads the window's member at the moment of the call rather than
// a copy taken when the probe was made.
struct MainFormProbe {
    // The window every accessor reads through; as a reference member it is never reseated.
    TMainForm& f;

    // Dereferences the window's page pointer, so it may only be called once the window has made
    // its multimeter page.
    MultimeterPage& Multimeter() const { return *f.multimeter_; }
    // Same rule as above: the generator page must already exist.
    GeneratorPage& Generator() const { return *f.generator_; }
    // Same rule as above: the plots page must already exist.
    plots::PlotsPage& Plots() const { return *f.plots_; }
    // Reaches the record-log panel through the multimeter page's control set, so that page must
    // exist too.
    RecordLogPanel& RecordLog() const { return *f.multimeter_->Controls().RecordLog; }
    // Dereferences the window's saving object; it must exist when called.
    settings::SettingsSaving& Saving() const { return *f.saving_; }
    RunCoordinator& Run() const { return *f.run_; }
    // Hands out the window's flags object itself, not a copy, so reads follow the run threads'
    // changes as they happen.
    ThreadFlags& Flags() const { return f.flags_; }
    // The window's calibration tables themselves, so a test's changes through this reference reach
    // the window.
    CalibrationTables& Calibration() const { return f.calibration_; }
    bool PopupAutoShow() const { return f.popupAutoShow_; }
    // True only in the Placed show state; every other ShowState value reads as false.
    bool Placed() const { return f.showState_ == TMainForm::ShowState::Placed; }

    // The window's own controls.
    QGroupBox* ModuleDetectionLMDGroupBox() const { return f.ModuleDetectionLMDGroupBox; }
    // The pointers from here down are the window's own members, handed out as they are: the probe
    // neither owns nor checks them, so a null member comes back null.
    QPushButton* FindDeviceLMDButton() const { return f.FindDeviceLMDButton; }
    QGroupBox* SaveIniSettingLMDGroupBox() const { return f.SaveIniSettingLMDGroupBox; }
    QCheckBox* AutoSaveSettingsLMDCheckBox() const { return f.AutoSaveSettingsLMDCheckBox; }
    QPushButton* SaveSettingsButton() const { return f.SaveSettingsButton; }
    QFrame* SelectedModuleLMDSimplePanel() const { return f.SelectedModuleLMDSimplePanel; }
    LedWidget* ModuleStatusLed() const { return f.ModuleStatusLed; }
    QFrame* Bevel3() const { return f.Bevel3; }
    LedWidget* GeneratorStatusLed() const { return f.GeneratorStatusLed; }
    LedWidget* MultimeterStatusLed() const { return f.MultimeterStatusLed; }
    // Returned as a QComboBox, so tests drive it through the standard Qt calls such as
    // setCurrentIndex and count, as a user would.
    QComboBox* ModulesComboBox() const { return f.ModulesComboBox; }
    QFrame* StartMultimeterLMDSimplePanel() const { return f.StartMultimeterLMDSimplePanel; }
    // A checkable button: CycleRuns clicks it to start and to stop a run and reads isChecked and
    // its text for the run's state.
    QPushButton* StartMultimeterLMDSpeedButton() const { return f.StartMultimeterLMDSpeedButton; }
    LedWidget* AdcFlashLed() const { return f.AdcFlashLed; }
    LedWidget* DacFlashLed() const { return f.DacFlashLed; }
    // Tests toggle these with setChecked or click, which raise the same signals a user's click
    // would.
    QCheckBox* AdcFlagLMDCheckBox() const { return f.AdcFlagLMDCheckBox; }
    QCheckBox* DacFlagLMDCheckBox() const { return f.DacFlagLMDCheckBox; }
    QFrame* MainLMDSimplePanel() const { return f.MainLMDSimplePanel; }
    // Tests switch tabs through this control, passing it one of the tab-sheet widgets returned
    // below.
    QTabWidget* MainLMDPageControl() const { return f.MainLMDPageControl; }
    QWidget* CorrectionFactorsLMDTabSheet() const { return f.CorrectionFactorsLMDTabSheet; }
    QWidget* VerificationLMDTabSheet() const { return f.VerificationLMDTabSheet; }
    // Cells are read through QTableWidget::item, which gives null for a cell that was never
    // filled.
    QTableWidget* AdcCorrectionCoefsStringGrid() const { return f.AdcCorrectionCoefsStringGrid; }
    QTableWidget* DacCorrectionCoefsStringGrid() const { return f.DacCorrectionCoefsStringGrid; }
    QPushButton* StartVerificationLMDButton() const { return f.StartVerificationLMDButton; }
    // Its text is read with toPlainText.
    QTextEdit* VerificationLMDMemo() const { return f.VerificationLMDMemo; }
    QMenu* PopupMenu() const { return f.PopupMenu; }
    // Actions rather than widgets: a test fires them with trigger(), which emits triggered as a
    // menu click would.
    QAction* SaveDefaultSettings() const { return f.SaveDefaultSettings; }
    QAction* SaveCurrentSettings() const { return f.SaveCurrentSettings; }
    QAction* ApplicationExitItem() const { return f.ApplicationExitItem; }

    // The "Мультиметр" page's controls.
    QWidget* MultimeterLMDTabSheet() const { return f.multimeter_->Controls().MultimeterLMDTabSheet; }
    // Each page accessor goes through the page's Controls() set, so it needs the page to exist and
    // returns whatever that set holds at the time.
    QFrame* MultimeterLMDSimplePanel() const { return f.multimeter_->Controls().MultimeterLMDSimplePanel; }
    QFrame* AdcStreamLMDSimplePanel() const { return f.multimeter_->Controls().AdcStreamLMDSimplePanel; }
    QGroupBox* AdcGroupParsLMDGroupBox() const { return f.multimeter_->Controls().AdcGroupParsLMDGroupBox; }
    QFrame* AdcChannelsCommonLMDSimplePanel() const { return f.multimeter_->Controls().AdcChannelsCommonLMDSimplePanel; }
    QCheckBox* AllChannelsLMDCheckBox() const { return f.multimeter_->Controls().AllChannelsLMDCheckBox; }
    QComboBox* InputConnectionModeLMDComboBox() const { return f.multimeter_->Controls().InputConnectionModeLMDComboBox; }
    QComboBox* AllInputRangeLMDComboBox() const { return f.multimeter_->Controls().AllInputRangeLMDComboBox; }
    QComboBox* AllParTypeLMDComboBox() const { return f.multimeter_->Controls().AllParTypeLMDComboBox; }
    QFrame* AdcRateLMDSimplePanel() const { return f.multimeter_->Controls().AdcRateLMDSimplePanel; }
    // setText changes the edit without raising editingFinished, which a test must cause itself
    // where the page reacts to it.
    QLineEdit* AdcRateLMDEdit() const { return f.multimeter_->Controls().AdcRateLMDEdit; }
    QLabel* KadrRateLMDLabel() const { return f.multimeter_->Controls().KadrRateLMDLabel; }
    QFrame* AverageDividerLMDSimplePanel() const { return f.multimeter_->Controls().AverageDividerLMDSimplePanel; }
    QLabel* AverageDividerLabLMDLabel() const { return f.multimeter_->Controls().AverageDividerLabLMDLabel; }
    QComboBox* AverageDividerLMDComboBox() const { return f.multimeter_->Controls().AverageDividerLMDComboBox; }
    QFrame* AcquisitionTimeLMDSimplePanel() const { return f.multimeter_->Controls().AcquisitionTimeLMDSimplePanel; }
    QLabel* AcquisitionTimeLMDLabel() const { return f.multimeter_->Controls().AcquisitionTimeLMDLabel; }
    QFrame* ComputationInfoLMDSimplePanel() const { return f.multimeter_->Controls().ComputationInfoLMDSimplePanel; }
    QLabel* ComputationModeLabLMDLabel() const { return f.multimeter_->Controls().ComputationModeLabLMDLabel; }
    QLabel* AmplitudeTypeLabLMDLabel() const { return f.multimeter_->Controls().AmplitudeTypeLabLMDLabel; }
    QGroupBox* AdcIndividualParsLMDGroupBox() const { return f.multimeter_->Controls().AdcIndividualParsLMDGroupBox; }
    // Tests can scroll it or read its viewport to see which per-channel frames are shown.
    QScrollArea* AdcIndividualParsLMDScrollBox() const { return f.multimeter_->Controls().AdcIndividualParsLMDScrollBox; }
    QFrame* AdcIndividualParsLMDSimplePanel() const { return f.multimeter_->Controls().AdcIndividualParsLMDSimplePanel; }
    QFrame* MultimeterEquipmentLMDSimplePanel() const { return f.multimeter_->Controls().MultimeterEquipmentLMDSimplePanel; }

    // The page's fixed 32-slot array by const reference, not a copy; its pointers are not checked
    // by the probe.
    const std::array<TZ210AdcChannelFrame*, 32>& AdcFrames() const { return f.multimeter_->Controls().AdcFrames; }

    // The "Генератор" page's controls.
    QWidget* DacsLMDTabSheet() const { return f.generator_->Controls().DacsLMDTabSheet; }
    // The generator page's controls, reached through its own Controls() set in the same way as the
    // multimeter's.
    QFrame* GeneratorLMDSimplePanel() const { return f.generator_->Controls().GeneratorLMDSimplePanel; }
    QFrame* DacLMDSimplePanel() const { return f.generator_->Controls().DacLMDSimplePanel; }
    QFrame* DacRateLMDSimplePanel() const { return f.generator_->Controls().DacRateLMDSimplePanel; }
    QLabel* DacRateLMDLabel() const { return f.generator_->Controls().DacRateLMDLabel; }
    QFrame* GeneratorEquipmentLMDSimplePanel() const { return f.generator_->Controls().GeneratorEquipmentLMDSimplePanel; }
    // The page's two frame slots by const reference, unchecked like the ADC frames.
    const std::array<TZ210DacChannelFrame*, 2>& DacFrames() const { return f.generator_->Controls().DacFrames; }
};

// The probe of a window.
inline MainFormProbe Probe(TMainForm& form) { return MainFormProbe{form}; }
// Tests that only read take the window as const; the probe's reads change nothing.
inline MainFormProbe Probe(const TMainForm& form) { return MainFormProbe{const_cast<TMainForm&>(form)}; }

}  // namespace z210
